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
    // the event is over.
    void Sync();
    // Looks once the event is over, and ends its news.
    void SyncLater();
    // A drawing follows the change of the card it shows, so at each drawing
    // the cells drawn before it have their new state: they are looked at
    // then, and catch a card turned back and up again within one event.
    void PictureChanged(const QRect &area);

private:
    void compare(int row, int column, QStringList &news);
    void publish(const QStringList &news);

    TForm1 &form_;
    int columns_ = -1;
    QHash<int, QString> shown_; // by row * 16 + column
    std::array<QString, 3> labels_;
    QStringList news_; // of the last event
    bool primed_ = false;
    bool queued_ = false;
    bool eventOver_ = true;
    QList<QPoint> drawn_; // cells drawn since last looked at: x column, y row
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

void BoardCells::Sync() {
    QStringList news;
    const int columns = Columns();
    if (columns != columns_) {
        columns_ = columns;
        shown_.clear();
        form_.showBoardCursor();
        boardaccess::GridResized(form_.Image4);
    }
    drawn_.clear();
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columns; ++c)
            compare(r, c, news);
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
    publish(news);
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
        primed_ = true;
        eventOver_ = true;
    });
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
        connect(label, &platform::TLabel::textSet, this, [reader] { reader->SyncLater(); });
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
    // A value label is read inside its caption: "Na ťahu je", then "Hráč 1".
    Label1->setAccessibleName(Label9->text());
    Label5->setAccessibleName(Label10->text());
    Label6->setAccessibleName(Label11->text());
    Label8->setAccessibleName(Label7->text());
}

void TForm1::tellNow() {
    static_cast<BoardCells *>(boardCells_.get())->Sync();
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
