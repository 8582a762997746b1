#pragma once
#include <string>

namespace orv {

// Base of every game object that shows up in the breadcrumb trail by its text form.
class Obj {
public:
    virtual ~Obj() = default;
    virtual const char* className() const { return "Object"; }
    // "[object SceneField]"
    std::string toString() const { return std::string("[object ") + className() + "]"; }
};

#define ORV_CLASS(Name)                      \
    const char* className() const override { \
        return #Name;                        \
    }

}  // namespace orv
