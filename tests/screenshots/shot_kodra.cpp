// The main page after a device query.
#include <QPushButton>

#include "shell/fativacao.h"
#include "shot_registry.h"

static RegisterShot consulta{10, "consulta", [](ShotContext& c) {
                                 c.window.BtnPrincipal->click();
                                 c.save(QStringLiteral("01-consulta-") + c.mode);
                             }};
