#include "platform/FontSetup.h"

#include <fontconfig/fontconfig.h>

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define BRAMVEL_LEAK_CHECK 1
#endif
#endif

namespace {

void ReadFontConfiguration()
{
#ifdef BRAMVEL_LEAK_CHECK
    // The library drops two small blocks while it parses the system's
    // configuration, once a process. Its parser keeps no frame pointers and
    // exports no names, so the leak check's stack of them holds nothing a
    // suppression could name short of the whole library; what this one call
    // allocates is left out of the check instead.
    __lsan::ScopedDisabler configurationIsTheLibrarys;
#endif
    FcInit();
}

} // namespace

// The toolkit reads the same configuration through the same library, which
// keeps what was read once for the whole process.
FontSetupInBackground::FontSetupInBackground() : thread_(ReadFontConfiguration) {}

FontSetupInBackground::~FontSetupInBackground() { Wait(); }

void FontSetupInBackground::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
