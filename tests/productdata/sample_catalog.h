#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kSampleCatalog =
    "[[Format Info]]FormatVersion=1|"
    "[[Product Caption]]1=Fenwold Vesko|2=Payroll = extra|3=Fenwold Corvantis|"
    "[[Product Name]]1=vesko|2=payroll|3=corvantis|"
    "[[Product Version]]1=29|2=28|3=27|"
    "[[Product Licenses]]1=3|2=1|3=30|"
    "[[Product Add-On]]1=0|2=1|3=2|"
    "[[Product Group]]1=100|2=100|3=101|"
    "[[Attribute Caption]]0=Trial version|"
    "[[Attribute Name]]0=trial|"
    "[[Channel Caption]]"
    "[[Channel Name]]"
    "[[Country Caption]]0=Canada|1=Chile|"
    "[[Country Name]]0=CA|1=CL|"
    "[[Group List]]100=vesko|101=kesh|102=orsen|"
    "[[Meta Data]]Product=3|Attribute=1|Channel=0|Country=2|Group=4|Version=1.5|Other=x|";

// The sample with one piece of its text replaced.
inline std::string SampleCatalogWith(std::string_view piece, std::string_view replacement) {
  return std::string(kSampleCatalog).replace(kSampleCatalog.find(piece), piece.size(), replacement);
}
