// Keyboard play on the board picture, what a screen reader reads of the board
// and the other controls, and the previews that choose their card set.
#include "unit1.h"

#include <QAccessible>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

namespace {

const QString FaceDown = QStringLiteral("Rub karty");
const QString Found = QStringLiteral("Nájdená");

// The Slovak names of a card sheet's faces, line k for card id k, carried with
// the program beside the pictures; empty for a sheet without names.
const QStringList &faceNames(const QString &sheet) {
    static QHash<QString, QStringList> cache;
    const QString key = QFileInfo(sheet).completeBaseName().toLower();
    auto it = cache.find(key);
    if (it == cache.end()) {
        QStringList names;
        QFile file(QStringLiteral(":/names/%1-names.txt").arg(key));
        if (!key.isEmpty() && file.open(QIODevice::ReadOnly))
            names = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        it = cache.insert(key, names);
    }
    return *it;
}

QString faceName(const QString &sheet, int32_t id) {
    const QStringList &names = faceNames(sheet);
    if (id >= 0 && id < names.size() && !names[id].trimmed().isEmpty())
        return names[id].trimmed();
    return QStringLiteral("Karta %1").arg(id + 1);
}

} // namespace

// The board as a table of cells for assistive technology. It reads the cards
// and the labels from the window, and tells what changed since it last looked:
// each changed cell, and in the table's description the news in words.
class BoardCells final : public CellGrid {
public:
    explicit BoardCells(TForm1 &form) : form_(form) {}
    ~BoardCells() override { boardaccess::Detach(form_.Image4); }

    QString Name() const override { return QStringLiteral("Hracia plocha"); }
    int Rows() const override { return TPlocha::Vyska; }
    int Columns() const override { return form_.boardColumns(); }
    QString CellName(int row, int column) const override;
    QRect CellRect(int row, int column) const override { return form_.cellRect(row, column); }
    QPoint Current() const override { return form_.boardCursor_; }
    void Activate(int row, int column) override;
    QString News() const override { return news_.join(QStringLiteral(". ")); }

    // Looks at every cell and label now; the news of one event gathers until
    // the event is over. Before a pause it is also spoken: the cards then
    // shown are about to turn back.
    void Sync(bool pausing = false);
    // Looks once the event is over, and ends its news. A pause runs the event
    // loop within the event: what is spoken of it ends after the pause.
    void SyncLater();
    void PauseEnded();
    // A label's text was set: a changed value is said in its place among the
    // cards, as the window set it.
    void LabelSet();
    // A drawing follows the change of the card it shows, so at each drawing
    // the cells drawn before it have their new state: they are looked at
    // then, and catch a card turned back and up again within one event.
    void PictureChanged(const QRect &area);

private:
    void compare(int row, int column, QStringList &news);
    void compareLabels(QStringList &news);
    void publish(const QStringList &news);
    // Lines for the cards that changed since last said.
    void sayCells();
    void say(const QString &line);
    // What a reader says: the current cell again, with what was not said yet.
    void speak(qsizetype from);

    TForm1 &form_;
    int columns_ = -1;
    QHash<int, QString> shown_; // by row * 16 + column
    std::array<QString, 3> labels_;
    std::array<QString, 3> saidLabels_;
    QStringList news_; // of the last event
    bool primed_ = false;
    bool queued_ = false;
    bool afterPause_ = false;
    bool eventOver_ = true;
    QList<QPoint> drawn_; // cells drawn since last looked at: x column, y row
    // Spoken lines of the event. What the computer did is said again at the
    // end: each new line a reader speaks cuts the one before short, and the
    // end of the event is the last line before the player's next key.
    QStringList said_;
    QHash<int, QString> saidCells_; // by row * 16 + column
    qsizetype spokenTo_ = 0;
    qsizetype computerFrom_ = -1;
    bool currentTurned_ = false; // the current cell's card changed
};

QString BoardCells::CellName(int row, int column) const {
    const TPlocha *plocha = form_.Plocha.get();
    // Without a board the picture shows the end of a game: every card found.
    if (!plocha || row < 0 || row >= static_cast<int>(plocha->Karty.size()) || column < 0 ||
        column >= static_cast<int>(plocha->Karty[row].size()))
        return Found;
    const TZaznam &karta = plocha->Karty[row][column];
    if (karta.Najdene)
        return Found;
    if (karta.Otocene)
        return faceName(form_.Kartix, karta.Oznacenie);
    return FaceDown;
}

void BoardCells::Activate(int row, int column) {
    form_.boardCursor_ = QPoint(column, row);
    form_.showBoardCursor();
    form_.turnCardAt(row, column);
}

void BoardCells::compare(int row, int column, QStringList &news) {
    const QString name = CellName(row, column);
    auto it = shown_.find(row * 16 + column);
    if (it == shown_.end()) {
        shown_.insert(row * 16 + column, name);
        return;
    }
    if (*it == name)
        return;
    if (name == Found && *it != FaceDown)
        news << QStringLiteral("Nájdený pár: %1").arg(*it);
    else if (name != FaceDown && name != Found)
        news << QStringLiteral("Otočená karta: %1").arg(name);
    *it = name;
    boardaccess::CellChanged(form_.Image4, row, column);
}

void BoardCells::sayCells() {
    const bool computer = !form_.KtoHra && form_.Hraci == 1;
    for (int row = 0; row < Rows(); ++row) {
        for (int column = 0; column < columns_; ++column) {
            const QString name = CellName(row, column);
            auto it = saidCells_.find(row * 16 + column);
            if (it == saidCells_.end()) {
                saidCells_.insert(row * 16 + column, name);
                continue;
            }
            if (*it == name)
                continue;
            const QString before = std::exchange(*it, name);
            if (!primed_)
                continue;
            const bool current = form_.boardCursor_ == QPoint(column, row);
            if (computer && computerFrom_ < 0)
                computerFrom_ = said_.size();
            if (current)
                currentTurned_ = true;
            if (name == Found && before != FaceDown)
                say(QStringLiteral("Pár: %1").arg(before));
            // The current cell says its own name when it is spoken again.
            else if (name != FaceDown && name != Found && (computer || !current))
                say(QStringLiteral("%1, riadok %2, stĺpec %3")
                        .arg(name)
                        .arg(row + 1)
                        .arg(column + 1));
        }
    }
}

void BoardCells::say(const QString &line) {
    if (line.startsWith(QStringLiteral("Pár: ")) && said_.contains(line))
        return;
    said_ << line;
}

void BoardCells::speak(qsizetype from) {
    if (!primed_ || (from >= said_.size() && !currentTurned_))
        return;
    boardaccess::Announce(form_.Image4, said_.mid(from).join(QStringLiteral(". ")));
    currentTurned_ = false;
}

void BoardCells::compareLabels(QStringList &news) {
    const std::array<const platform::TLabel *, 3> labels = {form_.Label8, form_.Label5,
                                                            form_.Label6};
    const std::array<const platform::TLabel *, 3> captions = {form_.Label7, form_.Label10,
                                                              form_.Label11};
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels_[i] == labels[i]->text())
            continue;
        labels_[i] = labels[i]->text();
        news << QStringLiteral("%1: %2").arg(captions[i]->text(), labels_[i]);
    }
}

void BoardCells::LabelSet() {
    const std::array<const platform::TLabel *, 3> labels = {form_.Label8, form_.Label5,
                                                            form_.Label6};
    const std::array<const platform::TLabel *, 3> captions = {form_.Label7, form_.Label10,
                                                              form_.Label11};
    for (size_t i = 0; i < labels.size(); ++i) {
        if (saidLabels_[i] == labels[i]->text())
            continue;
        // The cards first: the window sets a label after the cards it tells of.
        sayCells();
        saidLabels_[i] = labels[i]->text();
        if (!primed_)
            continue;
        if (labels[i] != form_.Label8) {
            say(QStringLiteral("%1: %2").arg(captions[i]->text(), saidLabels_[i]));
            continue;
        }
        if (saidLabels_[i] == QStringLiteral("Počítač") && computerFrom_ < 0)
            computerFrom_ = said_.size();
        say(QStringLiteral("%1 %2").arg(captions[i]->text(), saidLabels_[i]));
    }
}

void BoardCells::Sync(bool pausing) {
    QStringList news;
    const int columns = Columns();
    if (columns != columns_) {
        columns_ = columns;
        shown_.clear();
        saidCells_.clear();
        form_.showBoardCursor();
        boardaccess::GridResized(form_.Image4);
    }
    drawn_.clear();
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columns; ++c)
            compare(r, c, news);
    compareLabels(news);
    publish(news);
    sayCells();
    if (!pausing)
        return;
    // Two cards up at a pause: the turn's pair, about to be judged.
    QStringList up;
    if (const TPlocha *plocha = form_.Plocha.get())
        for (const auto &row : plocha->Karty)
            for (const TZaznam &karta : row)
                if (karta.Otocene && !karta.Najdene)
                    up << faceName(form_.Kartix, karta.Oznacenie);
    if (up.size() == 2)
        say(up[0] == up[1] ? QStringLiteral("Pár: %1").arg(up[0]) : QStringLiteral("Nie je pár"));
    speak(spokenTo_);
    spokenTo_ = said_.size();
}

void BoardCells::PictureChanged(const QRect &area) {
    QStringList news;
    if (Columns() == columns_) {
        for (const QPoint &cell : std::as_const(drawn_))
            compare(cell.y(), cell.x(), news);
    }
    drawn_.clear();
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columns_; ++c)
            if (CellRect(r, c).intersects(area))
                drawn_ << QPoint(c, r);
    publish(news);
    SyncLater();
}

void BoardCells::publish(const QStringList &news) {
    // What the window showed before anything was played is not news.
    if (!primed_ || news.isEmpty())
        return;
    // A pause may keep a reader from asking until the cards have turned
    // back, so the news tells the whole event: the computer's cards too.
    if (eventOver_)
        news_.clear();
    eventOver_ = false;
    for (const QString &line : news) {
        // The two cards of a pair give one line.
        if (line.startsWith(QStringLiteral("Nájdený pár: ")) && news_.contains(line))
            continue;
        news_ << line;
    }
    boardaccess::NewsChanged(form_.Image4);
}

void BoardCells::SyncLater() {
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, &form_, [this] {
        queued_ = false;
        Sync();
        const bool primed = primed_;
        primed_ = true;
        eventOver_ = true;
        // Inside a pause the news starts again, as a reader may read it then;
        // what is spoken waits for the handler's end.
        if (form_.turnPause->Active()) {
            afterPause_ = true;
            return;
        }
        if (primed)
            speak(computerFrom_ >= 0 ? computerFrom_ : spokenTo_);
        said_.clear();
        spokenTo_ = 0;
        computerFrom_ = -1;
        currentTurned_ = false;
    });
}

void BoardCells::PauseEnded() {
    if (!afterPause_)
        return;
    afterPause_ = false;
    SyncLater();
}

void TForm1::setUpBoardAccess() {
    auto cells = std::make_unique<BoardCells>(*this);
    BoardCells *reader = cells.get();
    boardCells_ = std::move(cells);
    boardaccess::Attach(Image4, reader);

    // The board is the last stop of Tab, after the settings and the buttons
    // that start a game, so one Shift+Tab from the first setting reaches it.
    Image4->SetTabStop(true);
    Image4->OnKeyDown = [this](int key, bool repeated) { return Image4KeyDown(key, repeated); };
    connect(Image4, &platform::TImage::focusChanged, this, [this](bool focused) {
        showBoardCursor();
        if (focused) // after Qt has told that the picture itself took focus
            QTimer::singleShot(0, Image4, [this] { boardaccess::CurrentCellChanged(Image4); });
    });
    // Told as the cards are drawn, before each pause (tellNow) and once the
    // event is over.
    connect(Image4, &platform::TImage::pictureChanged, this,
            [reader](const QRect &area) { reader->PictureChanged(area); });
    for (platform::TLabel *label : {Label5, Label6, Label8})
        connect(label, &platform::TLabel::textSet, this, [reader] {
            reader->LabelSet();
            reader->SyncLater();
        });
    connect(turnPause, &platform::TPause::ended, this, [reader] { reader->PauseEnded(); });
    reader->SyncLater();
}

void TForm1::setUpPreviews() {
    // A click on a preview chooses its set, as a click on its radio button does.
    const std::array<std::pair<platform::TImage *, QRadioButton *>, 3> previews = {
        {{Image1, RadioButton3}, {Image2, RadioButton4}, {Image3, RadioButton5}}};
    for (const auto &[image, button] : previews) {
        connect(image, &platform::TImage::mouseReleased, this,
                [image, button](Qt::MouseButton pressed, Qt::MouseButtons, int x, int y) {
                    if (pressed == Qt::LeftButton && image->rect().contains(x, y))
                        button->setChecked(true);
                });
    }
}

void TForm1::nameControls() {
    // Names for controls whose caption is missing or says nothing alone.
    Panel1->setAccessibleName(QStringLiteral("Nastavenia"));
    Panel2->setAccessibleName(QStringLiteral("Hra"));
    const std::array<QWidget *, 3> sets = {RadioButton3, RadioButton4, RadioButton5};
    const std::array<QWidget *, 3> previews = {Image1, Image2, Image3};
    for (int i = 0; i < 3; ++i) {
        sets[i]->setAccessibleName(QStringLiteral("Sada kariet %1").arg(i + 1));
        previews[i]->setAccessibleName(QStringLiteral("Ukážka sady kariet %1").arg(i + 1));
    }
    // The slider says its level in words, as the labels above it do.
    const auto nameLevel = [this](int position) {
        const std::array<const platform::TLabel *, 3> levels = {Label2, Label3, Label4};
        const QString level =
            position >= 1 && position <= 3 ? levels[position - 1]->text() : QString();
        ScrollBar1->setAccessibleName(QStringLiteral("Obtiažnosť: %1").arg(level));
    };
    nameLevel(ScrollBar1->value());
    connect(ScrollBar1, &QScrollBar::valueChanged, this, nameLevel);
    Label1->SetCaption(Label9);
    Label5->SetCaption(Label10);
    Label6->SetCaption(Label11);
    Label8->SetCaption(Label7);
}

void TForm1::tellNow() {
    static_cast<BoardCells *>(boardCells_.get())->Sync(true);
}

int32_t TForm1::boardColumns() const {
    return Plocha ? Plocha->Sirka : Sirka;
}

QRect TForm1::cellRect(int32_t row, int32_t column) const {
    return QRect(column * TPlocha::Bunka, row * TPlocha::Bunka, TPlocha::Bunka, TPlocha::Bunka);
}

void TForm1::showBoardCursor() {
    const int32_t columns = boardColumns();
    if (columns <= 0) {
        Image4->SetFocusFrame(QRect());
        return;
    }
    boardCursor_.setX(std::clamp(boardCursor_.x(), 0, columns - 1));
    boardCursor_.setY(std::clamp(boardCursor_.y(), 0, TPlocha::Vyska - 1));
    Image4->SetFocusFrame(cellRect(boardCursor_.y(), boardCursor_.x()));
}

void TForm1::moveBoardCursor(int32_t dx, int32_t dy) {
    const QPoint before = boardCursor_;
    boardCursor_ += QPoint(dx, dy);
    showBoardCursor();
    if (boardCursor_ != before)
        boardaccess::CurrentCellChanged(Image4);
}

void TForm1::turnCardAt(int32_t row, int32_t column) {
    if (row < 0 || row >= TPlocha::Vyska || column < 0 || column >= boardColumns())
        return;
    // The middle of the cell lies in it whatever the rounding at its edges.
    const int32_t x = column * TPlocha::Bunka + TPlocha::Bunka / 2;
    const int32_t y = row * TPlocha::Bunka + TPlocha::Bunka / 2;
    // Through the same handlers as the mouse, so the key is a click.
    gameHandler(
        [this](int px, int py) { Image4MouseDown(Qt::LeftButton, Qt::LeftButton, px, py); })(x, y);
    gameHandler([this](int px, int py) { Image4MouseUp(Qt::LeftButton, Qt::NoButton, px, py); })(x,
                                                                                                 y);
}

bool TForm1::Image4KeyDown(int Key, bool Repeated) {
    switch (Key) {
    case Qt::Key_Left:
        moveBoardCursor(-1, 0);
        return true;
    case Qt::Key_Right:
        moveBoardCursor(1, 0);
        return true;
    case Qt::Key_Up:
        moveBoardCursor(0, -1);
        return true;
    case Qt::Key_Down:
        moveBoardCursor(0, 1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down turns one card, as a button held down does.
        if (!Repeated)
            turnCardAt(boardCursor_.y(), boardCursor_.x());
        return true;
    default:
        return false;
    }
}
