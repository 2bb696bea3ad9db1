#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sbase {
class CIni;
}

// The longest active-skill description the tooltip shows, in characters.
constexpr size_t kSkillDescriptionChars = 2047;

// An active skill's description with its placeholders filled in. The template is plain text
// ("%%" stands for "%", nothing else is a format); "<" cuts it into pieces. A piece "M?key" is
// the magic table's value of the key for the skill ("Power1" as a percentage of (v + 1)); a
// piece "Ssection,key" the state table's value; every other piece is copied as written, as are
// "M" pieces too short to name a key and "S" pieces without a comma. The result is cut to
// kSkillDescriptionChars. A missing table reads as one without the key.
std::wstring ExpandSkillDescription(const std::wstring& text, int32_t skillId, sbase::CIni* magicTable,
                                    sbase::CIni* stateTable);
