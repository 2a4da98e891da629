#include "platform/Sound.h"

#include <QFileInfo>
#include <QLibrary>

#include <canberra.h>

#include <optional>
#include <type_traits>

namespace {

// The library is loaded by the first sound, not with the program: most runs
// show no box, and its own libraries (the decoders, the sound database) would
// otherwise be loaded and linked at every start (2-5 % of the name prompt's
// first map in a desktop session).
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
};

std::optional<Canberra> LoadCanberra()
{
    // A QLibrary going out of scope leaves the library loaded.
    QLibrary library(QStringLiteral("canberra"), 0);
    if (!library.load())
        return std::nullopt;
    const auto resolve = [&library](auto &symbol, const char *name) {
        symbol = reinterpret_cast<std::remove_reference_t<decltype(symbol)>>(library.resolve(name));
        return symbol != nullptr;
    };
    Canberra c;
    if (!resolve(c.create, "ca_context_create") || !resolve(c.changeProps, "ca_context_change_props")
        || !resolve(c.play, "ca_context_play") || !resolve(c.cancel, "ca_context_cancel"))
        return std::nullopt;
    return c;
}

// Null when the library is missing or lacks a function: sounds stay silent.
const Canberra *Library()
{
    static const std::optional<Canberra> loaded = LoadCanberra();
    return loaded ? &*loaded : nullptr;
}

// Kept until the process ends: destroying it would unload the sound driver
// the library loaded in the middle of the program's shutdown, and free
// nothing the end would not.
ca_context *&Context()
{
    static ca_context *context = nullptr;
    return context;
}

// The context, made on the first call. Making it only reads the
// environment; the library connects when the first sound plays.
ca_context *OpenContext()
{
    auto &context = Context();
    if (!context) {
        const Canberra *canberra = Library();
        ca_context *made = nullptr;
        if (!canberra || canberra->create(&made) != CA_SUCCESS)
            return nullptr;
        canberra->changeProps(made, CA_PROP_APPLICATION_NAME, "Брамвель", CA_PROP_APPLICATION_ID, "ru.bramvel.bramvel",
                              CA_PROP_APPLICATION_ICON_NAME, "bramvel", nullptr);
        context = made;
    }
    return context;
}

} // namespace

uint32_t PlayEventSound(const QString &path)
{
    ca_context *context = OpenContext();
    if (!context)
        return 0;
    // Every sound gets its own number, so stopping one never stops another.
    static uint32_t last = 0;
    const uint32_t sound = ++last == 0 ? ++last : last;
    const QByteArray event = QFileInfo(path).completeBaseName().toUtf8();
    const QByteArray file = QFile::encodeName(path);
    if (Library()->play(context, sound, CA_PROP_EVENT_ID, event.constData(), CA_PROP_MEDIA_FILENAME, file.constData(),
                        CA_PROP_MEDIA_ROLE, "event", nullptr)
        != CA_SUCCESS)
        return 0;
    return sound;
}

void StopEventSound(uint32_t sound)
{
    if (sound != 0 && Context())
        Library()->cancel(Context(), sound);
}
