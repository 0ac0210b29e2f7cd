// The settings store's public face: calls shaped like the Win32 profile functions. The file part of `fileName` decides
// where the settings really live (see ini_routing_table.h); a null or empty name means "Win.ini". File, section and key
// names ignore case. `sourceFile` and `line` name the caller in the INI-shim log.
//
// Any thread may call, with or without COM; its apartment is left as it was.
#pragma once

#include "platform/windows.h"

// Reads a value. A null or empty section asks for the section names, and a null or empty key for the section's key
// names, each followed by a null. What does not fit is cut to `size` - 1 characters. Without a value the default is
// given, and an empty value in a plain INI file counts as none. Returns the number of characters.
DWORD _UtilGetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* returnedString,
                                   DWORD size, const char* fileName, const char* sourceFile, int line);

// The number that the value begins with; 0 when it begins with none.
int _UtilGetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName,
                              const char* sourceFile, int line);

// Unlike its Win32 namesake, gives the key names alone.
DWORD _UtilGetPrivateProfileSection(const char* section, char* returnedString, DWORD size, const char* fileName,
                                    const char* sourceFile, int line);

DWORD _UtilGetPrivateProfileSectionNames(char* returnedString, DWORD size, const char* fileName, const char* sourceFile,
                                         int line);

// Stores a value. A null value deletes the key, or the whole section when the key is null or empty. A write fails at
// once while another process holds the repository, and when the folder of a plain INI file does not exist.
BOOL _UtilWritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName,
                                    const char* sourceFile, int line);

// Writes each "key=value" text of a list that ends with an empty text; the section's other keys stay. A null or empty
// list deletes the section. TRUE when every text was written.
BOOL _UtilWritePrivateProfileSection(const char* section, const char* pairs, const char* fileName,
                                     const char* sourceFile, int line);

// The same calls on "Win.ini".
int _UtilGetProfileInt(const char* section, const char* key, int defaultValue, const char* sourceFile, int line);
DWORD _UtilGetProfileString(const char* section, const char* key, const char* defaultValue, char* returnedString,
                            DWORD size, const char* sourceFile, int line);
BOOL _UtilWriteProfileString(const char* section, const char* key, const char* value, const char* sourceFile, int line);

// Only notes the call in the log; the store starts by itself. Returns 0.
int UtilProfileLoad(const char* sourceFile, int line);

// Names the product whose folders hold the settings from now on. A stratum of "<NA>" means none. Returns 0.
int UtilProfileLoad(const char* version, const char* stratum, const char* product, const char* sourceFile, int line);

// Forgets everything that was read, so that the next call reads the files again. Returns 0.
int UtilProfileUnload(const char* sourceFile, int line);
