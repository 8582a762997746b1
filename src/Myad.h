#pragma once
// The promotion page. There is no web view on a Linux desktop, so it never shows.
#include <string>

#include "Obj.h"

namespace plat {
class Container;
class Stage;
}  // namespace plat

namespace orv {

class IMyad;

class Myad : public Obj {
public:
    ORV_CLASS(Myad)
    Myad(plat::Stage* stage, IMyad* orvel, plat::Container* mvLog)
        : stage(stage), orvel(orvel), mvLog(mvLog) {}
    // False: the device has no web view.
    bool show(const std::string& lang, int tmMyad, const std::string& urlMyad2, const std::string& urlMyad);

private:
    plat::Stage* stage;
    IMyad* orvel;
    plat::Container* mvLog;
};

}  // namespace orv
