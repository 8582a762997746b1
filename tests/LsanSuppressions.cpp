// Leak reports that are not ours: fontconfig keeps its configuration for the life of the process
// once the SDL text service has looked up a face.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
