#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The text's bytes in an encoding, by glibc's iconv (a converter of its own, so that the
// program's conversions are checked against another's).
inline std::string Iconv(std::string_view utf8, const char* encoding)
{
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv knows no ") + encoding);
    std::string in(utf8);
    std::string out(in.size() * 4 + 8, '\0');
    char* source = in.data();
    std::size_t left = in.size();
    char* target = out.data();
    std::size_t room = out.size();
    const std::size_t done = iconv(converter, &source, &left, &target, &room);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("iconv cannot write the text in ") + encoding);
    out.resize(out.size() - room);
    return out;
}

// One file of the encoding table: the same kind of text in each encoding, a word of it to
// search for in another case (the same where the script has none) and the name the program
// gives the encoding it detects.
struct EncodedFixture {
    std::string label;
    std::string bytes;    // the file
    std::string text;     // its text in UTF-8
    std::string search;   // a non-ASCII search text, in UTF-8, that occurs with case ignored
    std::string detected; // the encoding's name as the program gives it
    bool mark = false;    // the file starts with a byte-order mark
};

inline const std::string kLatinText =
    "Der B\u00fcrgermeister lie\u00df die Stra\u00dfe sperren.\n"
    "\u00dcber \u00d6l und \u00c4rger sprach er mit gro\u00dfen Gr\u00fc\u00dfen.\n";
inline const std::string kCentralText =
    "P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl "
    "\u010f\u00e1belsk\u00e9 \u00f3dy.\n\u017d\u00e1dn\u00e1 \u0159e\u010d, "
    "\u0161\u0165astn\u00fd mu\u017e.\n";
inline const std::string kCyrillicText =
    "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
    "\u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a"
    "\u0438\u0445 \u0431\u0443\u043b\u043e\u043a.\n\u0414\u0430 \u0432\u044b\u043f\u0435\u0439 "
    "\u0447\u0430\u044e. \u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440!\n";
inline const std::string kJapaneseText =
    "\u3044\u308d\u306f\u306b\u307b\u3078\u3068 \u3061\u308a\u306c\u308b\u3092 "
    "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3067\u3059\u3002\n"
    "\u3053\u3093\u306b\u3061\u306f\u4e16\u754c\u3002\n";
inline const std::string kChineseText =
    "\u6211\u80fd\u541e\u4e0b\u73bb\u7483\u800c\u4e0d\u4f24\u8eab\u4f53\u3002\n"
    "\u4f60\u597d\uff0c\u4e16\u754c\u3002\u4e2d\u6587\u6587\u672c\u7684\u4f8b\u5b50\u3002\n";
inline const std::string kKoreanText =
    "\ub2e4\ub78c\uc950 \ud5cc \uccc7\ubc14\ud034\uc5d0 \ud0c0\uace0\ud30c.\n"
    "\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4. \ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8"
    "\uc785\ub2c8\ub2e4.\n";

// "ÜBER" for "Über", "МЯГКИХ" for "мягких": found only with case ignored.
inline const std::string kLatinSearch = "\u00fcBER";
inline const std::string kCentralSearch = "\u017dLU\u0164OU\u010cK\u00dd";
inline const std::string kCyrillicSearch = "\u041c\u042f\u0413\u041a\u0418\u0425";

inline std::vector<EncodedFixture> EncodedFixtures()
{
    const std::string bom8 = "\xEF\xBB\xBF";
    const std::string bom16le = "\xFF\xFE";
    const std::string bom16be = "\xFE\xFF";
    const std::string bom32le("\xFF\xFE\0\0", 4);
    const std::string bom32be("\0\0\xFE\xFF", 4);
    // The Unicode forms hold the Latin and the Cyrillic text: their search folds both scripts.
    const std::string mixed = kLatinText + kCyrillicText;
    return {
        {"Utf8", mixed, mixed, kCyrillicSearch, "UTF-8"},
        {"Utf8Mark", bom8 + mixed, mixed, kLatinSearch, "UTF-8", true},
        {"Utf16LittleEndianMark", bom16le + Iconv(mixed, "UTF-16LE"), mixed, kCyrillicSearch, "UTF-16LE", true},
        {"Utf16BigEndianMark", bom16be + Iconv(mixed, "UTF-16BE"), mixed, kLatinSearch, "UTF-16BE", true},
        {"Utf16LittleEndian", Iconv(mixed, "UTF-16LE"), mixed, kLatinSearch, "UTF-16LE"},
        {"Utf16BigEndian", Iconv(mixed, "UTF-16BE"), mixed, kCyrillicSearch, "UTF-16BE"},
        {"Utf32LittleEndianMark", bom32le + Iconv(mixed, "UTF-32LE"), mixed, kCyrillicSearch, "UTF-32LE", true},
        {"Utf32BigEndianMark", bom32be + Iconv(mixed, "UTF-32BE"), mixed, kLatinSearch, "UTF-32BE", true},
        {"Windows1252", Iconv(kLatinText, "WINDOWS-1252"), kLatinText, kLatinSearch, "windows-1252"},
        {"Iso88592", Iconv(kCentralText, "ISO-8859-2"), kCentralText, kCentralSearch, "ISO-8859-2"},
        {"Koi8R", Iconv(kCyrillicText, "KOI8-R"), kCyrillicText, kCyrillicSearch, "KOI8-R"},
        {"ShiftJis", Iconv(kJapaneseText, "SHIFT_JIS"), kJapaneseText, "\u65e5\u672c\u8a9e", "Shift_JIS"},
        {"Gbk", Iconv(kChineseText, "GBK"), kChineseText, "\u73bb\u7483", "GB18030"},
        {"EucKr", Iconv(kKoreanText, "EUC-KR"), kKoreanText, "\ud5cc \uccc7\ubc14\ud034", "windows-949"},
    };
}

} // namespace testsupport
