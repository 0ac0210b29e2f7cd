// The host's fwsdk.ini as first-use tests give it, with what an import must make of it.
#pragma once

#include <string>

namespace Testing {

inline std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

struct HostIni {
  std::string text;
  // What the system's calls would copy of it.
  std::string copy;
};

// The host's fwsdk.ini, padded with that many keys, for an import that takes long or a file that is large.
inline HostIni MakeHostIni(int padding) {
  const char* const keys[][3] = {
      {"Parser", "Name", "msxml"},
      {"Parser", "Validate", "N"},
      {"Parser", "SchemaPath", ""},
      {"Parser", "Strict", "N"},
      {"Log", "Level", "VERBOSE"},
      {"Log", "UnlimitedSize", "Y"},
      {"Log", "MaxSize", "50000"},
      {"Log", "Folder", ""},
      {"Debug", "Break", "N"},
      {"Debug", "Trace", "N"},
      {"Debug", "DumpRequests", "N"},
      {"Debug", "DumpResponses", "N"},
      {"Reports", "Enabled", "N"},
      {"Reports", "Folder", ""},
      {"Reports", "Keep", "10"},
      {"Event", "Sink", "Y"},
      {"Event", "Delay", "0"},
      {"Event", "Retries", "3"},
      {"Test", "ForceFWOE", "N"},
      {"Test", "ForceFWOEOverrideAppName", ""},
      {"Test", "OverrideAuthFlags", "14"},
      {"Test", "SlowHost", "N"},
      {"Test", "SlowClient", "N"},
      {"Test", "Echo", "N"},
      {"Test", "Seed", "17"},
  };
  HostIni ini;
  std::string current;
  const auto add = [&](const std::string& section, const std::string& key, const std::string& value) {
    if (section != current) {
      ini.text += '[' + section + "]\r\n";
      ini.copy += '[' + AsciiUpper(section) + "]\r\n";
      current = section;
    }
    ini.text += key + '=' + value + "\r\n";
    ini.copy += AsciiUpper(key) + '=' + value + "\r\n";
  };
  for (const auto& [section, key, value] : keys) add(section, key, value);
  for (int key = 0; key < padding; ++key) add("Padding", "Key" + std::to_string(key), "value " + std::to_string(key));
  return ini;
}

}  // namespace Testing
