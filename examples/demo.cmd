@echo off
rem Usage: demo.cmd EXAMPLE_CLIENT COMPANY_FILE
rem Runs both example clients and shows what the SDK log says about them.
echo === The C++ client
"%~1" "%~2"
if errorlevel 1 exit /b 1
echo === The VBScript client
cscript //nologo "%~dp0client.vbs" "%~2"
if errorlevel 1 exit /b 1
echo === The SDK log
type "%ProgramData%\Varnik\Fenwold\fwsdklog.txt"
