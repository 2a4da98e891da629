// A stand-in for the desktop's sound library, found before the real one by
// the test that sets LD_LIBRARY_PATH to its folder. It plays nothing: it
// keeps a line for each call, which the test reads back with
// fake_canberra_record(), and refuses every sound once
// fake_canberra_refuse(1) is called, as a machine without a sound device does.
#include <canberra.h>

#include <cstdarg>
#include <string>

struct ca_context {};

namespace {

std::string record;
bool refusing = false;

// The key=value pairs of a property list ended by a null key.
void NoteProperties(va_list properties)
{
    while (const char *key = va_arg(properties, const char *)) {
        const char *value = va_arg(properties, const char *);
        record += std::string(" ") + key + '=' + (value ? value : "");
    }
    record += '\n';
}

} // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int ca_context_create(ca_context **context)
{
    static ca_context theOne;
    *context = &theOne;
    record += "create\n";
    return CA_SUCCESS;
}

FAKE_EXPORT int ca_context_change_props(ca_context *context, ...)
{
    va_list properties;
    va_start(properties, context);
    record += "props";
    NoteProperties(properties);
    va_end(properties);
    return CA_SUCCESS;
}

FAKE_EXPORT int ca_context_play(ca_context *, uint32_t id, ...)
{
    va_list properties;
    va_start(properties, id);
    record += "play " + std::to_string(id);
    NoteProperties(properties);
    va_end(properties);
    return refusing ? CA_ERROR_NODRIVER : CA_SUCCESS;
}

FAKE_EXPORT int ca_context_cancel(ca_context *, uint32_t id)
{
    record += "cancel " + std::to_string(id) + '\n';
    return CA_SUCCESS;
}

FAKE_EXPORT const char *fake_canberra_record() { return record.c_str(); }

FAKE_EXPORT void fake_canberra_refuse(int refuse) { refusing = refuse != 0; }
