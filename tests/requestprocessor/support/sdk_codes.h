// The SDK errors that a client sees, named for what their texts say. The values are typed from the table of
// errors in docs/com-interface.md, and not taken from the module, so that a test cannot agree with a mistake in the
// module's own list. Error N is the HRESULT 0x80040400 + N; the low word of the HRESULT, 1024 + N, is the string-table
// entry of its text.
#pragma once

#include "platform/windows.h"

namespace Sdk {

inline constexpr HRESULT kParseError = 0x80040400;               // 0
inline constexpr HRESULT kCouldNotAccessHost = 0x80040401;       // 1
inline constexpr HRESULT kUnexpected = 0x80040402;               // 2
inline constexpr HRESULT kCouldNotOpenFile = 0x80040403;         // 3
inline constexpr HRESULT kHostLacksFwxml = 0x80040404;           // 4
inline constexpr HRESULT kComponentsNotInstalled = 0x80040405;   // 5
inline constexpr HRESULT kUnknownFileVersion = 0x80040406;       // 6
inline constexpr HRESULT kIncompleteInstallation = 0x80040407;   // 7
inline constexpr HRESULT kCouldNotStartHost = 0x80040408;        // 8
inline constexpr HRESULT kFileVersionMismatch = 0x80040409;      // 9
inline constexpr HRESULT kOtherFileOpen = 0x8004040A;            // 10
inline constexpr HRESULT kCouldNotGetFileName = 0x8004040B;      // 11
inline constexpr HRESULT kNoSession = 0x8004040C;                // 12
inline constexpr HRESULT kInvalidTicket = 0x8004040D;            // 13
inline constexpr HRESULT kOutOfMemory = 0x8004040E;              // 14
inline constexpr HRESULT kNoConnection = 0x8004040F;             // 15
inline constexpr HRESULT kOtherOpenMode = 0x80040410;            // 16
inline constexpr HRESULT kSessionNotEnded = 0x80040411;          // 17
inline constexpr HRESULT kAlreadyConnected = 0x80040412;         // 18
inline constexpr HRESULT kRollbackUnsupported = 0x80040413;      // 19
inline constexpr HRESULT kModalDialog = 0x80040414;              // 20
inline constexpr HRESULT kNoAppName = 0x80040415;                // 21
inline constexpr HRESULT kFileNeededToStartHost = 0x80040416;    // 22
inline constexpr HRESULT kFileNeededWhenNoneOpen = 0x80040417;   // 23
inline constexpr HRESULT kFirstAccessNotGranted = 0x80040418;    // 24
inline constexpr HRESULT kCertificateInvalid = 0x80040419;       // 25
inline constexpr HRESULT kNoPermission = 0x8004041A;             // 26
inline constexpr HRESULT kCouldNotLock = 0x8004041B;             // 27
inline constexpr HRESULT kInternalError = 0x8004041C;            // 28
inline constexpr HRESULT kAutoLoginNotAllowed = 0x8004041D;      // 29
inline constexpr HRESULT kCertificateExpired = 0x8004041E;       // 30
inline constexpr HRESULT kFlavorRefusesXml = 0x8004041F;         // 31
inline constexpr HRESULT kUserDeniedAccess = 0x80040420;         // 32
inline constexpr HRESULT kHostsOwnMessage = 0x80040421;          // 33
inline constexpr HRESULT kSingleUserUnavailable = 0x80040422;    // 34
inline constexpr HRESULT kUnknownFwxmlVersion = 0x80040423;      // 35
inline constexpr HRESULT kHostNotInitialised = 0x80040424;       // 36
inline constexpr HRESULT kInvalidParameter = 0x80040425;         // 37
inline constexpr HRESULT kScriptsNotAllowed = 0x80040426;        // 38
inline constexpr HRESULT kFwxmlVersionUnsupported = 0x80040428;  // 40
inline constexpr HRESULT kWrongApiForMessageSet = 0x80040429;    // 41
inline constexpr HRESULT kNotFromRemote = 0x8004042A;            // 42
inline constexpr HRESULT kUnavailableInThisHost = 0x8004042B;    // 43
inline constexpr HRESULT kCertificateRevoked = 0x8004042C;       // 44
inline constexpr HRESULT kGaveUpLaunchingUi = 0x8004042D;        // 45
inline constexpr HRESULT kNotDuringSession = 0x8004042E;         // 46
inline constexpr HRESULT kConnectionTypeNotFound = 0x8004042F;   // 47
inline constexpr HRESULT kAutoLoginImpossible = 0x80040430;      // 48
inline constexpr HRESULT kAppLacksLumarek = 0x80040431;          // 49
inline constexpr HRESULT kAppLacksVesko = 0x80040432;            // 50
inline constexpr HRESULT kAppLacksHalvorn = 0x80040433;          // 51
inline constexpr HRESULT kAppLacksCorvantis = 0x80040434;        // 52
inline constexpr HRESULT kReauthorisationNeeded = 0x80040435;    // 53
inline constexpr HRESULT kMultiUserUnavailable = 0x80040436;     // 54
inline constexpr HRESULT kUserLoggedInElsewhere = 0x80040437;    // 55
inline constexpr HRESULT kMultipleHostsRunning = 0x80040438;     // 56
inline constexpr HRESULT kReadOnlyLannetFile = 0x80040439;       // 57
inline constexpr HRESULT kComplexPasswordNeeded = 0x80040440;    // 64
inline constexpr HRESULT kOtherFlavorRunning = 0x80040441;       // 65

}  // namespace Sdk
