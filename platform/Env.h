#pragma once

namespace plat {

class Clock;
class ImageCodec;
class Stage;
class TextEngine;
class Sound;
class Stores;
class UniformRandom;
class Application;
class AssetRoot;
class Clipboard;
class Browser;
class HttpClient;
class AdvertExtension;
class WebViews;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
    // Text rendering and picture files; null where the platform has none (nothing is drawn or read).
    TextEngine* text = nullptr;
    ImageCodec* image = nullptr;
    // Sound, the named local stores and the general random source (null: the operating system's).
    Sound* sound = nullptr;
    Stores* stores = nullptr;
    UniformRandom* uniform = nullptr;
    // Lifecycle, clipboard and browser of the host shell.
    Application* app = nullptr;
    Clipboard* clipboard = nullptr;
    Browser* browser = nullptr;
    // The app's own files (the loader's fetches); null: every fetch fails.
    AssetRoot* assets = nullptr;
    // HTTP to the game server; null: every request is left unsent.
    HttpClient* http = nullptr;
    // The advert extension and the web view; null where the platform has none (the desktop).
    AdvertExtension* adverts = nullptr;
    WebViews* webViews = nullptr;
};

Env& env();

// Delivers a key event to the stage; an unprevented back key ends the application.
struct KeyEvent;
void deliverKey(KeyEvent& e);

}  // namespace plat
