#include "utils/dialogs/SoundPlayer.h"

#include <QFileInfo>

#ifdef BRAMVEL_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioOutput>
#include <QLibrary>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

// The media layer's GStreamer player links its elements without checking
// that they exist and crashes when one is missing (a system without the
// base plugins). Ask GStreamer itself before a player is ever made.
bool GStreamerComplete()
{
    QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
    if (!gst.load())
        return true; // no GStreamer at all: the media layer uses another backend
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    const auto init = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
    const auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
    const auto unref = reinterpret_cast<ObjectUnref>(gst.resolve("gst_object_unref"));
    if (!init || !find || !unref || !init(nullptr, nullptr, nullptr))
        return false;
    for (const char *name : {"queue", "tee", "input-selector", "identity", "uridecodebin", "audioconvert",
                             "audioresample", "volume", "autoaudiosink", "videoconvert", "videoscale"}) {
        void *factory = find(name);
        if (!factory)
            return false;
        unref(factory);
    }
    return true;
}

// Without an output device the player has nowhere to play and some backends
// fail hard; the devices are asked for again at every sound, since one may
// be plugged in while the program runs.
bool MediaLayerUsable()
{
    static const bool complete = GStreamerComplete();
    return complete && !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace
#endif

QString MessageSoundPath(int kind)
{
    static const char *const files[] = {"dialog-error.oga", "dialog-warning.oga", "dialog-information.oga",
                                        "window-question.oga"};
    if (kind < 0 || kind > 3)
        return {};
    const QString path = SystemSoundFolder + u'/' + QLatin1String(files[kind]);
    // The theme makes some sounds links to others, and the file search takes
    // plain files only: use the file the link leads to.
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    return path;
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
    Stop();
    delete player_;
}

void SoundPlayer::Play(const QString &path)
{
    Stop();
    current_ = path;
#ifdef BRAMVEL_HAVE_MULTIMEDIA
    auto *player = static_cast<QMediaPlayer *>(player_);
    if (!player && !MediaLayerUsable())
        return;
    if (!player) {
        player = new QMediaPlayer;
        auto *output = new QAudioOutput(player);
        player->setAudioOutput(output);
        // No device, a file the decoder refuses, a broken pipeline: the box
        // simply stays silent.
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->stop(); });
        player_ = player;
    }
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
#endif
}

void SoundPlayer::Stop()
{
    current_.clear();
#ifdef BRAMVEL_HAVE_MULTIMEDIA
    if (auto *player = static_cast<QMediaPlayer *>(player_))
        player->stop();
#endif
}
