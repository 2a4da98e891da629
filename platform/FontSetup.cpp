#include "platform/FontSetup.h"

#include <fontconfig/fontconfig.h>

// The toolkit reads the same configuration through the same library, which
// keeps what was read once for the whole process.
FontSetupInBackground::FontSetupInBackground() : thread_([] { FcInit(); }) {}

FontSetupInBackground::~FontSetupInBackground() { Wait(); }

void FontSetupInBackground::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
