// The challenge records (sent, five numbers back into values 17-21) and the ranking page, which
// the system browser opens.
#include "Main.h"
#include "Services.h"
#include "scene/ThreadNet.h"

namespace orv {
namespace {

constexpr const char* SV_MONSLO = "monslo.php";
constexpr const char* SV_RANK = "ranking.php";
constexpr int NO_VAL_REN = 54, NO_VAL_RES = 17, SUU_REN = 5;

}  // namespace

void ThreadNet::monslo() {
    Form f{{"nm", Main::playerNm},
           {"chr", std::to_string(Main::playerChr)},
           {"mode", std::to_string(Main::easyHard)}};
    for (int i = 0; i < SUU_REN; ++i)
        f.emplace_back("ren" + std::to_string(i + 1), std::to_string(Main::getVal(NO_VAL_REN + i)));
    send({{"monslo", "monslo2", "monslo3"}, SV_MONSLO, "monslo", std::move(f), &ThreadNet::monslo3});
}

void ThreadNet::monslo3(const Vars& vars) {
    accept();
    if (Main::isDebug())
        for (const auto& kv : vars) Main::log("<ThreadNet#monslo3> " + logForm({kv}));
    auto dt = vars.find("dt");
    readMonslo(dt == vars.end() ? std::string_view{} : std::string_view(dt->second));
}

void ThreadNet::readMonslo(std::string_view dt) {
    auto parts = NetReply::split(dt, '>');
    for (int i = 0; i < SUU_REN; ++i) {
        const size_t ix = static_cast<size_t>(i);
        Main::setVal(NO_VAL_RES + i, ix < parts.size() ? NetReply::toInt(parts[ix]).value_or(0) : 0);
    }
}

// No bar and no reply: the browser shows the page, and the flow is done whether or not it opened.
void ThreadNet::viewRank() {
    const Form form = formOf("ranking", {});
    Main::log("<ThreadNet#viewRank>");
    plat::openPost(Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_RANK, form);
}

}  // namespace orv
