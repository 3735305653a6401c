#pragma once
// The double-byte area of the GBK code page (936): written by gbktable.py, which also documents its source.
namespace kelb::reference {

inline constexpr int kGbkFirstLead = 0x81;
inline constexpr int kGbkLeadCount = 0xFE - kGbkFirstLead + 1;
inline constexpr int kGbkFirstTrail = 0x40;
inline constexpr int kGbkTrailCount = 0xFE - kGbkFirstTrail + 1;

// kGbkRows[lead - 0x81][trail - 0x40] is the character of that byte pair, U+FFFD where the pair is none.
extern const char16_t* const kGbkRows[kGbkLeadCount];

} // namespace kelb::reference
