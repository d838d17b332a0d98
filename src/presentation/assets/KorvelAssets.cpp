#include "KorvelAssets.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(korvel_assets); }

namespace korvel {

void InitKorvelAssets() {
    static const bool done = (InitResources(), true);
    (void)done;
}

}  // namespace korvel
