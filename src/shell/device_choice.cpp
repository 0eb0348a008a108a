/*
 * One shared driver library, and a factory that makes a fresh Integrador exchange on the given
 * root folder each time it is called.
 */
#include "shell/device_choice.h"

#include "device/driver_library.h"
#include "device/integrador_exchange.h"

DeviceChoice standardDevices() {
    DeviceChoice choice;
    choice.driver = std::make_shared<DriverLibrary>();
    choice.integrador = [](const QString& rootFolder) -> std::shared_ptr<DeviceAccess> {
        return std::make_shared<IntegradorExchange>(rootFolder);
    };
    return choice;
}
