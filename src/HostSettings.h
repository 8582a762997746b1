#pragma once
// Deployment settings of the host: the maker's addresses and the advert network's ids. Every
// address is https; a run can replace any of them.
#include <string>

namespace orv {

struct HostSettings {
    std::string URL_SUPPORT = "https://support.orvel.example/";
    // The contact page: URL_SUPPORT + "contact.php".
    std::string urlRenraku() const { return URL_SUPPORT + "contact.php"; }
    // The app's store page; it already carries a query.
    std::string URL_MARKET = "https://store.orvel.example/app?id=orvel";
    // The promotion page: the primary page for newer kernels, the other one for the rest.
    std::string URL_MYAD = "https://promo.orvel.example/myad.php";
    std::string URL_MYAD2 = "https://promo.orvel.example/myad2.php";
    // The friend-invite page on the game server.
    std::string URL_SHOUTAI = "https://game.orvel.example/orvelfriend";
    std::string ID_APP = "orvel-app";
    std::string ID_ADMOB = "orvel-banner";
    std::string ID_ADMOB2 = "orvel-interstitial";
    std::string ID_ADMOB_REWARD = "orvel-reward";
};

}  // namespace orv
