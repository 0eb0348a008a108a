// The main page after a device query.
#include <QPushButton>

#include "shell/fativacao.h"
#include "shot_registry.h"
#include "support/controls.h"

// Order 10 puts this step ahead of the status, log and tests steps. The click runs the device
// query before the picture is taken.
static RegisterShot consulta{10, "consulta", [](ShotContext& c) {
                                 control<QPushButton>(c.window, "BtnPrincipal")->click();
                                 c.save(QStringLiteral("01-consulta-") + c.mode);
                             }};
