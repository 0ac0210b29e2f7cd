' Usage: cscript //nologo client.vbs COMPANY_FILE
' Asks Fenwold which fwXML versions it speaks.
Option Explicit
Const localFWD = 1, fwFileOpenDoNotCare = 2
Dim processor, ticket, request

request = "<FWXML><FWXMLMsgsRq onError=""stopOnError""><HostQueryRq requestID=""1""/></FWXMLMsgsRq></FWXML>"

Set processor = CreateObject("FWXMLRP2.RequestProcessor")
processor.OpenConnection2 "", "VBScript example", localFWD
ticket = processor.BeginSession(WScript.Arguments(0), fwFileOpenDoNotCare)
WScript.Echo "Request:" & vbCrLf & request & vbCrLf
WScript.Echo "Response:" & vbCrLf & processor.ProcessRequest(ticket, request)
processor.EndSession ticket
processor.CloseConnection
