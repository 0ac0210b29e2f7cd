/*
 * A recursive descent parser that turns a pattern into a tree of branches and pieces.
 * ParseExpression collects branches, ParsePiece reads an item and its repetition, and ParseItem
 * chooses by the next character; ParseGroup leads back to ParseExpression. All of them consume
 * rest_ from the front and leave it at the first character they did not use. A syntax error leaves
 * the whole parser as an exception.
 */
#include "diagnostics/regex/parser.h"

#include <algorithm>

namespace Regex {
namespace {

// These end a run of ordinary characters. A closing bracket is not among them, so outside a set it
// stands for itself.
constexpr std::string_view kSpecial = "^$.[()|?+*\\";
constexpr std::string_view kRepeats = "*+?";
constexpr std::string_view kBranchEnds = "|)";

// Leaves the piece's own repetition out of account. A group can be empty if all pieces of at least
// one branch can, and a branch without pieces counts: (a*|b)+ is refused, while (a*b)+ is allowed.
bool ItemCanBeEmpty(const Piece& piece) {
  if (piece.item != OPEN) return piece.item == BOL || piece.item == EOL;
  const auto canBeEmpty = [](const Piece& inner) {
    return inner.repeat == Repeat::ZeroOrMore || inner.repeat == Repeat::Optional || ItemCanBeEmpty(inner);
  };
  return std::ranges::any_of(piece.inside,
                             [&](const Branch& branch) { return std::ranges::all_of(branch, canBeEmpty); });
}

class Parser {
 public:
  explicit Parser(std::string_view pattern) : rest_(pattern) {}

  Expression ParsePattern() {
    Expression expression = ParseExpression();
    // A closing parenthesis ends an expression at any depth, so one that no group opened, as in
    // a)b, is still here.
    if (!rest_.empty()) throw Error(rest_.front() == ')' ? "unmatched ()" : "junk on end");
    return expression;
  }

 private:
  bool IsAt(std::string_view characters, size_t ahead = 0) const {
    return ahead < rest_.size() && characters.find(rest_[ahead]) != characters.npos;
  }

  char Take() {
    const char next = rest_.front();
    rest_.remove_prefix(1);
    return next;
  }

  bool Accept(char expected) {
    const bool present = rest_.starts_with(expected);
    if (present) Take();
    return present;
  }

  // Runs at least once, so an empty pattern gives one empty branch, and a| gives two, the second
  // empty.
  Expression ParseExpression() {
    Expression expression;
    do {
      Branch& branch = expression.emplace_back();
      while (!rest_.empty() && !IsAt(kBranchEnds)) branch.push_back(ParsePiece());
    } while (Accept('|'));
    return expression;
  }

  Piece ParsePiece() {
    Piece piece = ParseItem();
    if (!IsAt(kRepeats)) return piece;
    const char sign = Take();
    piece.repeat = sign == '*' ? Repeat::ZeroOrMore : sign == '+' ? Repeat::OneOrMore : Repeat::Optional;
    // Such a loop would never end.
    if (piece.repeat != Repeat::Optional && ItemCanBeEmpty(piece)) throw Error("*+ operand could be empty");
    if (IsAt(kRepeats)) throw Error("nested *?+");
    return piece;
  }

  Piece ParseItem() {
    if (rest_.empty() || IsAt(kBranchEnds)) throw Error("internal urp");
    if (IsAt(kRepeats)) throw Error("?+* follows nothing");
    if (Accept('^')) return {BOL};
    if (Accept('$')) return {EOL};
    if (Accept('.')) return {ANY};
    if (Accept('(')) return ParseGroup();
    if (Accept('[')) return ParseSet();
    if (!Accept('\\')) return ParseRun();
    if (rest_.empty()) throw Error("trailing \\");
    // Each escaped character is a piece of its own, so a repetition that follows applies to it
    // alone.
    return {EXACTLY, std::string(1, Take())};
  }

  Piece ParseGroup() {
    // Groups are numbered from 1 by their opening parentheses, and the tenth is refused. The
    // number is stored before the inside is parsed, because inner groups raise the counter: in
    // ((a)b) the outer group is 1 and the inner one 2.
    if (++groups_ == kGroupCount) throw Error("too many ()");
    Piece piece{.item = OPEN, .group = groups_};
    piece.inside = ParseExpression();
    if (!Accept(')')) throw Error("unmatched ()");
    return piece;
  }

  Piece ParseSet() {
    Piece piece{Accept('^') ? ANYBUT : ANYOF};
    std::string& members = piece.operand;
    // Directly after the opening, ] and - are members: []a] holds ] and a. This also means that a
    // later - finds a member to start its range from.
    if (IsAt("]-")) members += Take();
    while (!Accept(']')) {
      if (rest_.empty()) throw Error("unmatched []");
      const char next = Take();
      // A - just before the closing bracket is an ordinary member.
      if (next == '-' && !rest_.empty() && !IsAt("]")) {
        ExtendTo(members, Take());
      } else {
        members += next;
      }
    }
    return piece;
  }

  // The range begins at the member that was added last.
  static void ExtendTo(std::string& members, unsigned char last) {
    const unsigned char first = members.back();
    if (last < first) throw Error("invalid [] range");
    // The first character is a member already, so a-d adds b, c and d. The counter is an int
    // because an unsigned char could not pass 255 to end the loop.
    for (int code = first + 1; code <= last; ++code) members += static_cast<char>(code);
  }

  // In abc* the run is 3 long and is cut to ab; the next piece is then c with its repetition. A
  // run of one character is kept whole.
  Piece ParseRun() {
    size_t length = std::min(rest_.find_first_of(kSpecial), rest_.size());
    if (length == 0) throw Error("internal disaster");
    // A repetition applies to the last character alone.
    if (length > 1 && IsAt(kRepeats, length)) --length;
    Piece piece{EXACTLY, std::string(rest_.substr(0, length))};
    rest_.remove_prefix(length);
    return piece;
  }

  std::string_view rest_;
  size_t groups_ = 0;
};

}  // namespace

Expression Parse(std::string_view pattern) { return Parser(pattern).ParsePattern(); }

}  // namespace Regex
