#pragma once

#include <QString>
#include <functional>
#include <memory>

class DeviceAccess;
class DriverLibrary;

// How the window reaches the device in each access mode. The program gives the maker's driver
// library and the Integrador folders (standardDevices()); a test or another front end may give
// others. A part left empty is the standard one.
struct DeviceChoice {
    // The driver library the DLL mode loads (again, in place, on each choice of the mode) and calls.
    std::shared_ptr<DriverLibrary> driver;
    // The device of one call in Integrador mode, given the root folder the settings file names.
    std::function<std::shared_ptr<DeviceAccess>(const QString& rootFolder)> integrador;
};

// The maker's driver library and the Integrador exchange through its folders.
DeviceChoice standardDevices();
