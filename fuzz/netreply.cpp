// Every reader of a server reply's text: the checked reply, the two form readers and the text as
// shown. What they give is bounded and free of message markup.
#include <string_view>

#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "NetReply.h"
#include "U16.h"

using namespace orv;

ORV_FUZZ_TARGET(netreply) {
    fuzz::gameOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::HttpReply r;
    r.status = 200;
    r.body.assign(data, data + size);
    const NetReply n = NetReply::read(r);
    ORV_FUZZ_CHECK(n.msg.find('\\') == std::string::npos);
    if (n.kind == NetReply::OK) ORV_FUZZ_CHECK(n.ret >= 0);
    if (n.kind == NetReply::NG) ORV_FUZZ_CHECK(n.ret < 0);
    auto bounded = [](const auto& vars, size_t max) {
        if (!vars) return;
        ORV_FUZZ_CHECK(vars->size() <= max);
        for (const auto& [k, v] : *vars) ORV_FUZZ_CHECK(!k.empty() && k.size() <= NetReply::MAX_KEY + 8);
    };
    bounded(NetReply::parseVars(text), NetReply::MAX_VARS);
    bounded(NetReply::parseForm(text), NetReply::MAX_VARS);
    bounded(NetReply::parseForm(text, NetReply::MAX_VARS_DUNG_GET), NetReply::MAX_VARS_DUNG_GET);
    const std::string shown = NetReply::cleanText(text, 40);
    ORV_FUZZ_CHECK(u16::length(shown) <= 40);
    ORV_FUZZ_CHECK(shown.find('\\') == std::string::npos);
    return 0;
}
