// Reading BeerXML 1.0 files leniently (see beerxml.h).
//
// The document is parsed by pugixml with its default options: the predefined entities and
// character references are replaced, a DOCTYPE with its internal subset is passed over, and an
// entity declared there is never expanded, so "&lol9;" stays the text it is. Every walk over the
// parsed tree below is a loop over sibling and parent links, never a recursion, so a deeply
// nested file cannot exhaust the stack; one deeper than kMaxBeerXmlDepth is refused outright.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <variant>

#include "interchange/beerxml.h"
#include "interchange/beerxml_fields.h"

namespace diduv {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && IsSpace(s[from])) ++from;
  while (to > from && IsSpace(s[to - 1])) --to;
  return std::string(s.substr(from, to - from));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool NameIs(const pugi::xml_node& node, std::string_view name) {
  return node.type() == pugi::node_element && EqualsIgnoringCase(node.name(), name);
}

// The first child element called name, in any letter case.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (NameIs(n, name)) return n;
  }
  return pugi::xml_node();
}

// The text of an element: all its text and CDATA children, trimmed.
std::string TextOf(const pugi::xml_node& element) {
  std::string text;
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
  }
  return Trim(text);
}

// The records of a list: the elements called item inside the element called list, or, when the
// file has no such list element, those directly inside parent.
template <class F>
void ForEach(const pugi::xml_node& parent, std::string_view list, std::string_view item, F f) {
  const pugi::xml_node holder = Child(parent, list);
  for (pugi::xml_node n = (holder ? holder : parent).first_child(); n; n = n.next_sibling()) {
    if (NameIs(n, item)) f(n);
  }
}

// The next node of a walk in document order; with descend false the children of node are passed
// over. *depth follows the node's depth (the document's children are at depth 1).
pugi::xml_node NextInWalk(pugi::xml_node node, bool descend, int* depth) {
  if (descend && node.first_child()) {
    ++*depth;
    return node.first_child();
  }
  while (node && !node.next_sibling()) {
    node = node.parent();
    --*depth;
    if (node.type() == pugi::node_document) return pugi::xml_node();
  }
  return node ? node.next_sibling() : pugi::xml_node();
}

int DeepestElement(const pugi::xml_document& doc) {
  int deepest = 0;
  int depth = 1;
  for (pugi::xml_node n = doc.first_child(); n; n = NextInWalk(n, true, &depth)) {
    if (depth > deepest) deepest = depth;
    if (deepest > kMaxBeerXmlDepth) break;
  }
  return deepest;
}

// The encoding to parse the bytes in: UTF-16 and UTF-32 by their byte-order marks, Latin-1 when
// the declaration names it (or its Windows cousin) or when the bytes are not valid UTF-8, which is
// what a program that writes its own code page without saying so leaves behind; UTF-8 otherwise.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t more = 0;
    if (c >= 0x80) {
      if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
      } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
      } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
      } else {
        return false;
      }
      if (s.size() - i <= more) return false;
    }
    for (size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

pugi::xml_encoding EncodingOf(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xFE\xFF") || starts("\xFF\xFE") || starts(std::string_view("\0\0\xFE\xFF", 4))) {
    return pugi::encoding_auto;
  }
  const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 256));
  if (head.substr(0, 5) == "<?xml") {
    const size_t end = head.find("?>");
    const std::string_view declaration = head.substr(0, end);
    const size_t at = declaration.find("encoding");
    if (at != std::string_view::npos) {
      const size_t open = declaration.find_first_of("\"'", at);
      const size_t close = open == std::string_view::npos
                               ? std::string_view::npos
                               : declaration.find(declaration[open], open + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = declaration.substr(open + 1, close - open - 1);
        for (std::string_view latin : {"ISO-8859-1", "ISO8859-1", "LATIN1", "LATIN-1",
                                       "WINDOWS-1252", "CP1252", "ISO-8859-15"}) {
          if (EqualsIgnoringCase(name, latin)) return pugi::encoding_latin1;
        }
      }
    }
  }
  return ValidUtf8(bytes) ? pugi::encoding_utf8 : pugi::encoding_latin1;
}

// Fills record from the elements of node its field table names.
template <class Record>
void ReadFields(const pugi::xml_node& node, const beerxml::Fields<Record>& fields, Record* record) {
  for (const beerxml::Field<Record>& field : fields) {
    const pugi::xml_node element = Child(node, field.element);
    if (!element) continue;
    const std::string text = TextOf(element);
    if (auto* member = std::get_if<std::string Record::*>(&field.member)) {
      const std::optional<std::string_view> choice = beerxml::ChoiceOf(text, field.choices);
      record->*(*member) = choice ? std::string(*choice) : text;
    } else if (auto* number = std::get_if<double Record::*>(&field.member)) {
      record->*(*number) = ReadBeerXmlNumber(text);
    } else if (auto* flag = std::get_if<std::optional<bool> Record::*>(&field.member)) {
      if (EqualsIgnoringCase(text, "TRUE")) record->*(*flag) = true;
      if (EqualsIgnoringCase(text, "FALSE")) record->*(*flag) = false;
    }
  }
}

template <class Record>
Record ReadRecord(const pugi::xml_node& node, const beerxml::Fields<Record>& fields) {
  Record record;
  ReadFields(node, fields, &record);
  return record;
}

BeerXmlRecipe ReadRecipe(const pugi::xml_node& r) {
  BeerXmlRecipe recipe;
  ReadFields(r, beerxml::RecipeFields(), &recipe);
  ReadFields(r, beerxml::FermentationFields(), &recipe.fermentation);
  if (const pugi::xml_node style = Child(r, "STYLE")) {
    ReadFields(style, beerxml::StyleFields(), &recipe.style);
  }
  if (const pugi::xml_node equipment = Child(r, "EQUIPMENT")) {
    ReadFields(equipment, beerxml::EquipmentFields(), &recipe.equipment);
  }
  ForEach(r, "FERMENTABLES", "FERMENTABLE", [&](const pugi::xml_node& n) {
    recipe.fermentables.push_back(ReadRecord(n, beerxml::FermentableFields()));
  });
  ForEach(r, "HOPS", "HOP", [&](const pugi::xml_node& n) {
    recipe.hops.push_back(ReadRecord(n, beerxml::HopFields()));
  });
  ForEach(r, "YEASTS", "YEAST", [&](const pugi::xml_node& n) {
    recipe.yeasts.push_back(ReadRecord(n, beerxml::YeastFields()));
  });
  ForEach(r, "MISCS", "MISC", [&](const pugi::xml_node& n) {
    recipe.miscs.push_back(ReadRecord(n, beerxml::MiscFields()));
  });
  if (const pugi::xml_node mash = Child(r, "MASH")) {
    BeerXmlMash m = ReadRecord(mash, beerxml::MashFields());
    ForEach(mash, "MASH_STEPS", "MASH_STEP", [&](const pugi::xml_node& n) {
      m.steps.push_back(ReadRecord(n, beerxml::MashStepFields()));
    });
    recipe.mash = std::move(m);
  }
  return recipe;
}

BeerXmlReadResult Refused(std::string message) {
  BeerXmlReadResult result;
  result.message = std::move(message);
  return result;
}

}  // namespace

namespace beerxml {

std::optional<std::string_view> ChoiceOf(std::string_view value,
                                         std::span<const std::string_view> choices) {
  size_t from = 0, to = value.size();
  while (from < to && IsSpace(value[from])) ++from;
  while (to > from && IsSpace(value[to - 1])) --to;
  value = value.substr(from, to - from);
  for (std::string_view choice : choices) {
    if (EqualsIgnoringCase(value, choice)) return choice;
  }
  return std::nullopt;
}

}  // namespace beerxml

bool Given(double value) { return !std::isnan(value); }

bool LooksLikeBeerXml(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  size_t at = 0;
  while (at < bytes.size() && IsSpace(bytes[at])) ++at;
  if (at >= bytes.size() || bytes[at] != '<') return false;
  const std::string_view head = bytes.substr(at, 64u << 10);
  for (size_t open = head.find('<'); open != std::string_view::npos;
       open = head.find('<', open + 1)) {
    const std::string_view tag = head.substr(open + 1, 7);
    // "<RECIPE" followed by the end of the name: ">", a blank or "/" ("<RECIPES" counts too).
    if (tag.size() == 7 && EqualsIgnoringCase(tag.substr(0, 6), "RECIPE") &&
        (tag[6] == '>' || tag[6] == 'S' || tag[6] == 's' || tag[6] == '/' || IsSpace(tag[6]))) {
      return true;
    }
  }
  return false;
}

double ReadBeerXmlNumber(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && IsSpace(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const size_t start = i;
  size_t last_separator = std::string_view::npos;
  bool digit = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' || c == ',') {
      last_separator = i;
    } else {
      break;
    }
  }
  if (!digit) return kMissing;
  std::string number = negative ? "-" : "";
  for (size_t k = start; k < i; ++k) {
    if (t[k] >= '0' && t[k] <= '9') number += t[k];
    if (k == last_separator) number += '.';
  }
  // An exponent: "e" or "E", an optional sign, digits.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t k = i + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k < t.size() && t[k] >= '0' && t[k] <= '9') {
      number += 'e';
      number.append(t.substr(i + 1, k - i - 1));
      // More than four digits of exponent is out of any range a double holds.
      size_t digits = 0;
      for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k, ++digits) {
        if (digits < 5) number += t[k];
      }
    }
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : kMissing;
}

BeerXmlReadResult ReadBeerXml(std::string_view bytes) {
  if (bytes.size() > kMaxBeerXmlBytes) {
    return Refused("The file is larger than " + std::to_string(kMaxBeerXmlBytes >> 20) +
                   " MB; it is no recipe file.");
  }
  // A tag begins with "<" in every encoding a file without a byte-order mark may have; a file in
  // UTF-16 or UTF-32 has its "<" among zero bytes and is counted as well.
  if (static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '<')) > kMaxBeerXmlTags) {
    return Refused("The file holds more than " + std::to_string(kMaxBeerXmlTags) +
                   " tags; it is no recipe file.");
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype, EncodingOf(bytes));
  if (!parsed) {
    return Refused(std::string("The file is not XML: ") + parsed.description() + " at byte " +
                   std::to_string(parsed.offset) + ".");
  }
  // Entities declared in a DOCTYPE are the stuff of entity bombs; no recipe program writes them.
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_doctype && std::strstr(n.value(), "<!ENTITY") != nullptr) {
      return Refused("The file declares entities of its own; it is no recipe file.");
    }
  }
  if (DeepestElement(doc) > kMaxBeerXmlDepth) {
    return Refused("The file nests its elements more than " + std::to_string(kMaxBeerXmlDepth) +
                   " levels deep; it is no recipe file.");
  }
  BeerXmlReadResult result;
  int depth = 1;
  for (pugi::xml_node n = doc.first_child(); n;) {
    const bool recipe = NameIs(n, "RECIPE");
    if (recipe) result.recipes.push_back(ReadRecipe(n));
    n = NextInWalk(n, !recipe, &depth);
  }
  if (result.recipes.empty())
    return Refused("The file holds no BeerXML recipe (no RECIPE element).");
  result.ok = true;
  return result;
}

}  // namespace diduv
