// What the skin manager asks of the system: before it loads a skin, the screen's colour
// depth and whether the process's modules can be listed (through PSAPI or the ToolHelp
// snapshot), which the interception of the program's imports needs; while a skin is
// loaded, whether high contrast is on. Everything goes through one object that tests
// replace with ScopedSkinEnvironment.
#pragma once

#include <windows.h>

class SkinEnvironment {
 public:
  virtual ~SkinEnvironment() = default;
  // Bits per pixel of the screen, all colour planes together; 0 when unknown.
  virtual int ScreenBitsPerPixel() = 0;
  // Whether the library `name` can be loaded (it is freed again at once).
  virtual bool LibraryLoads(const wchar_t* name) = 0;
  // Whether kernel32 exports the entry `name`.
  virtual bool KernelExports(const char* name) = 0;
  // Whether the user turned high contrast on (the system's answer by default).
  virtual bool HighContrast();
};

// The environment in force: the installed stand-in, or the real system.
SkinEnvironment& GetSkinEnvironment();

// Installs `environment` for the lifetime of this object and then puts back what was there.
class ScopedSkinEnvironment {
 public:
  explicit ScopedSkinEnvironment(SkinEnvironment& environment);
  ~ScopedSkinEnvironment();
  ScopedSkinEnvironment(const ScopedSkinEnvironment&) = delete;
  ScopedSkinEnvironment& operator=(const ScopedSkinEnvironment&) = delete;

 private:
  SkinEnvironment* m_previous;
};

// Whether skins can be shown: more than 256 colours (a depth of 1 to 8 bits has a
// palette, which the skin's drawing does not manage), and a way to list the modules.
bool SkinEnvironmentAllowsSkins(SkinEnvironment& environment);
