#pragma once

#include <ctime>
#include <string>

// The few things that differ between Windows and other systems.
namespace mfe_emu::platform {

// Broken-down local time of t.
std::tm localTime(std::time_t t);

// Per-user data folder of the emulator: %APPDATA%\mfe-emulador on Windows,
// $XDG_DATA_HOME/mfe-emulador or ~/.local/share/mfe-emulador elsewhere.
std::string userDataFolder();

// An environment variable in UTF-8 (from the wide environment on Windows); empty when unset.
std::string env(const char* name);

// Makes the file the owner's alone (mode 0600), creating it empty when missing, before anything
// secret is written into it. Windows keeps the folder's access list; nothing happens there.
// False when it cannot.
bool makeOwnerOnlyFile(const std::string& path);

}  // namespace mfe_emu::platform
