#pragma once

#include <cstddef>
#include <string_view>

// The enclosing function's name with its namespaces and class, as subscription files select it and logs show it:
// "Util::ResourceManager::GetString". The compiler offers only the bare name and the whole signature, so this static
// text is cut from the signature while compiling.
#define FW_FUNCTION_NAME (::Util::kFunctionName<::Util::FunctionName(__PRETTY_FUNCTION__, __func__)>)

namespace Util {

// The bare name when the signature does not spell it out, as in a lambda.
constexpr std::string_view QualifiedName(std::string_view signature, std::string_view name) {
  size_t start = signature.find(name);
  while (start != signature.npos && !signature.substr(start + name.size()).starts_with('('))
    start = signature.find(name, start + 1);
  if (start == signature.npos) return name;

  const size_t end = start + name.size();
  // The return type ends at the first blank that is not among template arguments.
  for (int depth = 0; start > 0 && (depth > 0 || signature[start - 1] != ' '); --start)
    depth += (signature[start - 1] == '>') - (signature[start - 1] == '<');
  return signature.substr(start, end - start);
}

template <size_t kSignatureSize, size_t kNameSize>
struct FunctionName {
  constexpr FunctionName(const char (&signature)[kSignatureSize], const char (&name)[kNameSize]) {
    QualifiedName(signature, name).copy(text, sizeof text - 1);
  }

  char text[kSignatureSize + kNameSize] = {};
};

template <FunctionName kName>
constexpr const char* kFunctionName = kName.text;

}  // namespace Util
