#include "requestprocessor/usage/xml_depth.h"

#include <random>
#include <sstream>

#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

namespace {

size_t DepthOf(const boost::property_tree::ptree& tree) {
  size_t depth = 0;
  for (const auto& [name, child] : tree) {
    if (name != "<xmlattr>" && name != "<xmlcomment>") depth = std::max(depth, 1 + DepthOf(child));
  }
  return depth;
}

TEST(XmlDepth, SeesTheSameDepthAsTheReaderWhateverTheMarkupHides) {
  const char* const pieces[] = {
      "<a>",
      "<a>",
      "</a>",
      "</a>",
      "<a/>",
      "<a b='/>'>",
      "<a b = \"></a>\"/>",
      "<a' b\"='>'>",
      "<a='>",
      "</a'>",
      "<!--",
      "<!-->",
      "-->",
      "<![CDATA[",
      "]]>",
      "<?",
      "<?>",
      "?>",
      "<!DOCTYPE ",
      "<!DOCTYPE",
      "<!x",
      "[",
      "]",
      ">",
      "'",
      "\"",
      "<a b='",
  };
  std::mt19937 random(1);
  int accepted = 0;
  for (int round = 0; round < 20'000; ++round) {
    std::string xml = "<r>";
    for (int count = random() % 8; count > 0; --count) xml += pieces[random() % std::size(pieces)];
    xml += "<a><a/></a></r>";
    boost::property_tree::ptree tree;
    try {
      std::istringstream stream(xml);
      read_xml(stream, tree);
    } catch (const boost::property_tree::xml_parser_error&) {
      continue;
    }
    ++accepted;
    const size_t depth = DepthOf(tree);
    ASSERT_TRUE(IsNestedDeeperThan(xml, depth - 1) && !IsNestedDeeperThan(xml, depth)) << xml;
  }
  EXPECT_GT(accepted, 2000);
}

}  // namespace
