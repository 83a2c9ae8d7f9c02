/*
 * Restores a media player widget from a saved control state and offers the maker for it under the
 * player's class identifier. The state is parsed first and yields a volume; then the GStreamer
 * set-up is probed, and after that the widget is built. Inside the widget, the sliders, buttons
 * and status line talk to one QMediaPlayer and its audio output through signals. No media file is
 * restored, so the position slider has no range until the user opens one.
 */
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QtWidgets>

#include "platform/desktop/desktop.h"
#include "platform/desktop/ole_control.h"
#include "platform/runtime/compound_file.h"
#include "platform/runtime/registry.h"

namespace {

using runtime::number_at;

/// The state is a version word, 23 typed values and the extent. Only the volume means anything to this player.
int volume_in(std::string_view state) {
    // The type decides how many bytes follow: 4 for an integer, 8 for a real, 2 for a boolean, and
    // for a string a 4-byte length plus that many bytes.
    enum Type { integer = 3, real = 5, string = 8, boolean = 11 };
    constexpr int values = 23, place_of_volume = 10;
    if (number_at<std::uint32_t>(state, 0) != 0x300) runtime::throw_damaged_state();

    // Stays at -1 when the value in the volume's place is not an integer, so the range check at
    // the end rejects the state.
    int volume = -1;
    std::size_t at = 4;
    // Strings vary in length, so the volume has no fixed offset and the values before it must be
    // walked. The ones after it are walked too, to check the total size.
    for (int place = 0; place < values; ++place) {
        const auto type = number_at<std::uint16_t>(state, at);
        at += 2;
        if (place == place_of_volume && type == integer) volume = number_at<std::int32_t>(state, at);
        switch (type) {
            case integer: at += 4; break;
            case real: at += 8; break;
            case string: at += 4 + std::size_t{number_at<std::uint32_t>(state, at)}; break;
            case boolean: at += 2; break;
            default: runtime::throw_damaged_state();
        }
    }
    // Exactly the 8 bytes of the extent must be left. With 23 integers the walk ends at 4 + 23 * 6
    // = 142, so the state must hold 150 bytes.
    if (at + 8 != state.size() || volume < 0 || volume > 100) runtime::throw_damaged_state();
    return volume;
}

/// Qt crashes, rather than fails, when it builds a player without its backend or GStreamer's standard elements.
bool has_media_backend() {
    // A missing folder counts as empty, so one library path with something in its multimedia
    // folder is enough to go on.
    const auto folders = QCoreApplication::libraryPaths();
    if (std::ranges::all_of(folders, [](const QString& folder) { return QDir(folder + "/multimedia").isEmpty(); }))
        return false;

    // The version 0 asks for the library under its run-time name, which is there without the
    // development package. A failed load shows as null pointers from resolve.
    QLibrary gstreamer("gstreamer-1.0", 0);
    const auto init = reinterpret_cast<int (*)(int*, char***, void*)>(gstreamer.resolve("gst_init_check"));
    const auto find = reinterpret_cast<void* (*)(const char*)>(gstreamer.resolve("gst_element_factory_find"));
    // The order matters: both pointers are tested before use, and GStreamer must be initialised
    // before a factory can be looked up. A null factory ends the search with false.
    return init && find && init(nullptr, nullptr, nullptr) &&
           std::ranges::all_of(std::array{"queue", "decodebin", "videoconvert", "audioconvert", "autoaudiosink"}, find);
}

/// Lets a click put a slider where it points, rather than move it by a step.
class JumpToClick final : public QProxyStyle {
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* more) const override {
        return hint == SH_Slider_AbsoluteSetButtons ? int{Qt::LeftButton}
                                                    : QProxyStyle::styleHint(hint, option, widget, more);
    }
};

class MediaPlayer final : public QWidget {
public:
    explicit MediaPlayer(int volume) {
        auto* picture = new QVideoWidget;
        player_.setVideoOutput(picture);
        player_.setAudioOutput(&sound_);

        auto* position = slider("position");
        // Both signals count in milliseconds, so the slider's value is the playing position
        // itself.
        connect(&player_, &QMediaPlayer::durationChanged, position, &QSlider::setMaximum);
        connect(&player_, &QMediaPlayer::positionChanged, position, &QSlider::setValue);
        // This signal comes from the user's actions and not from setValue, so the progress of
        // playback does not seek in turn. The slider's value is not yet updated at this point,
        // hence sliderPosition.
        connect(position, &QSlider::actionTriggered, this,
                [=, this] { player_.setPosition(position->sliderPosition()); });
        auto* loudness = slider("volume");
        connect(loudness, &QSlider::valueChanged, this, [this](int percent) { sound_.setVolume(percent / 100.0F); });
        // The range must be widened before the value is set, since slider() leaves it at 0 to 0
        // and would clamp the volume to 0.
        loudness->setRange(0, 100);
        loudness->setValue(volume);

        auto* status = new QLabel;
        status->setObjectName("status");
        status->setWordWrap(true);
        connect(&player_, &QMediaPlayer::sourceChanged, status,
                [=](const QUrl& source) { status->setText(source.fileName()); });
        connect(&player_, &QMediaPlayer::errorOccurred, status,
                [=](auto, const QString& why) { status->setText(why); });

        // The widgets were made without a parent; adding them to this layout makes them children
        // of the player, which then deletes them.
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->addWidget(picture, 0, 0, 1, 5);
        grid->addWidget(position, 1, 0, 1, 5);
        grid->addWidget(button("Open", [this] { open_file(); }), 2, 0);
        grid->addWidget(button("Play", [this] { player_.play(); }), 2, 1);
        grid->addWidget(button("Pause", [this] { player_.pause(); }), 2, 2);
        grid->addWidget(new QLabel("Volume"), 2, 3);
        grid->addWidget(loudness, 2, 4);
        grid->addWidget(status, 3, 0, 1, 5);
        grid->setRowStretch(0, 1);
    }

private:
    static QSlider* slider(const char* name) {
        auto* made = new QSlider(Qt::Horizontal);
        made->setObjectName(name);
        made->setToolTip(name);
        made->setRange(0, 0);
        // A widget does not own the style it is given, so the slider is made its parent to have it
        // deleted along.
        auto* style = new JumpToClick;
        style->setParent(made);
        made->setStyle(style);
        connect(made, &QSlider::rangeChanged, made, [made](int, int length) {
            // A step is a hundredth of the range and a page a tenth: 250000 ms gives 2500 and
            // 25000. The floor of 1 keeps the keys working on very short ranges.
            made->setSingleStep(std::max(length / 100, 1));
            made->setPageStep(std::max(length / 10, 1));
        });
        return made;
    }

    QToolButton* button(const QString& caption, const std::function<void()>& action) {
        auto* made = new QToolButton;
        made->setObjectName(caption.toLower());
        made->setText(caption);
        connect(made, &QToolButton::clicked, this, action);
        return made;
    }

    void open_file() {
        const auto file =
            desktop::ask_file_to_open("Open Media File", {"All files (*)"}, QDir::homePath().toStdString());
        // Without a chosen file the present source stays as it is.
        if (file) player_.setSource(QUrl::fromLocalFile(QFile::decodeName(file->c_str())));
    }

    // Declared before the player so that it is destroyed after it; the player holds a pointer to
    // it.
    QAudioOutput sound_;
    QMediaPlayer player_;
};

std::unique_ptr<QWidget> restore_player(std::string_view contents) {
    // Read before the backend is probed, so a damaged state is reported as such even where
    // GStreamer is lacking.
    const int volume = volume_in(contents);
    if (!has_media_backend()) throw runtime::Error("The media player needs GStreamer with its base and good plugins.");
    return std::make_unique<MediaPlayer>(volume);
}

}  // namespace

void tavo_define_objects() {
    runtime::define(runtime::media_player_class, desktop::EmbeddedObjectMaker(restore_player));
}
