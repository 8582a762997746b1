#pragma once

namespace plat {

class Clock;
class Stage;
class Application;
class Clipboard;
class Browser;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
    // Lifecycle, clipboard and browser of the host shell.
    Application* app = nullptr;
    Clipboard* clipboard = nullptr;
    Browser* browser = nullptr;
};

Env& env();

// Delivers a key event to the stage; an unprevented back key ends the application.
struct KeyEvent;
void deliverKey(KeyEvent& e);

}  // namespace plat
