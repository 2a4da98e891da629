#include "platform/Sound.h"

#include <QFileInfo>

#include <canberra.h>

namespace {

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
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return nullptr;
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Брамвель", CA_PROP_APPLICATION_ID,
                                "ru.bramvel.bramvel", CA_PROP_APPLICATION_ICON_NAME, "bramvel", nullptr);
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
    if (ca_context_play(context, sound, CA_PROP_EVENT_ID, event.constData(), CA_PROP_MEDIA_FILENAME, file.constData(),
                        CA_PROP_MEDIA_ROLE, "event", nullptr)
        != CA_SUCCESS)
        return 0;
    return sound;
}

void StopEventSound(uint32_t sound)
{
    if (sound != 0 && Context())
        ca_context_cancel(Context(), sound);
}
