// mkart OUT: draws every picture and synthesises every sound of the sample game into folder OUT.
#include <cstdio>
#include <exception>
#include <string>

#include "AssetNames.h"
#include "Output.h"
#include "Sheets.h"

// Exits with 2 for a bad command line, 1 when drawing or writing throws, and 0 on success, so a
// build step can tell them apart.
int main(int argc, char** argv) {
    using namespace orv::mkart;
    bool noSound = false;
    std::string root;
    // --no-sound may come before or after the folder. A second folder argument clears root and
    // jumps i past the end, so the empty root leads to the usage message.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-sound")
            noSound = true;
        else if (root.empty())
            root = a;
        else
            root.clear(), i = argc;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: mkart [--no-sound] OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        Output out(root);
        Pictures pics;
        drawTiles(pics);
        drawCharacters(pics);
        drawMonsters(pics);
        drawEffects(pics);
        drawBackgrounds(pics);
        drawInterface(pics);
        for (const auto& p : pics) out.writePng(p.path, p.bmp);
        // Both contact sheets are made from pics, so they can only follow the draw calls that fill
        // it.
        out.writePng("contact_monsters.png", contactMonsters(pics));
        out.writePng("contact_sheets.png", contactSheets(pics));
        if (!noSound) {
            std::vector<SoundFile> sounds;
            makeSounds(sounds);
            for (const auto& s : sounds) out.write(s.path, s.bytes);
        }
        std::printf("mkart: %d files written under %s\n", out.count(), root.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkart: %s\n", e.what());
        return 1;
    }
    return 0;
}
