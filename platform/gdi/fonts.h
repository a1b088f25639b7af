// Fonts made real: LOGFONTs matched to FreeType faces through fontconfig (and the program's own
// font table), the system font's fixed cells, and a glyph cache per realised font.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/objects.h"

namespace w16gdi {

// A rendered glyph: coverage 0..255, placed relative to the pen position and the top of the
// text cell.
struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
};

struct Face;

struct FontInstance {
    // What GetTextMetrics reports.
    int height = 16, ascent = 13, descent = 3, internalLeading = 0, externalLeading = 0;
    int avgWidth = 8, maxWidth = 16, weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false, fixedPitch = false;
    bool trueType = true;
    std::string family;   // the primary face's family name
    std::string file;     // and the file it comes from (empty for the system font)

    // The system font: every single-byte character 8 pixels wide, every double-byte one 16.
    bool cells = false;

    // The glyph of code point cp; wide: it came from a double-byte character.
    const Glyph& glyph(uint32_t cp, bool wide);

    // How it renders.
    Face* latin = nullptr;              // tried first (double-byte characters of the system font
                                        // try the CJK faces first)
    std::vector<Face*> cjk;             // for what the Latin face lacks
    int latinXppem = 16, latinPpem = 16, cjkPpem = 16;
    int latinBaseline = 13, cjkBaseline = 14;   // cells only: baseline row in the cell
    bool mono = false, boldSynth = false, italicSynth = false;
    bool cjkBold = false;               // the Chinese faces have no bold: overstrike them

private:
    std::unordered_map<uint64_t, Glyph> cache_;
};

// The realised font of a font object (the system font for anything broken).
FontInstance& instanceOf(HFONT font);
FontInstance& instanceOf(DC& dc);
FontInstance& systemInstance();

// The program's own font table (AddFontResource): faces usable by family name.
// Registers every face of a font file; returns how many, 0 when FreeType cannot read it.
int addFontFile(const std::string& key, const std::string& hostFontPath);
bool removeFontFile(const std::string& key);
// The fonts WIN.INI's [fonts] section names (font resources of ours and TrueType files), added
// once, on the first use of the font table, as Windows adds them when it starts.
void loadInstalledFonts();
// The family name of the first face of a font file; empty when it can't be read.
std::string fontFamilyOf(const std::string& hostFontPath);
// The family name the matcher would use for a LOGFONT (what GetTextFace would say), and the
// host file of that face.
std::string matchedFamily(const LOGFONT& lf);
std::string matchedFile(const LOGFONT& lf);

}  // namespace w16gdi
