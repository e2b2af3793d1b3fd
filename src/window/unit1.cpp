#include "window/unit1.h"

#include "window/a11y/boardaccessible.h"
#include "window/a11y/gamenews.h"
#include "window/a11y/levelaccessible.h"

#include "platform/core/convert.h"
#include "platform/core/decodeahead.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/errordisplay.h"
#include "platform/widgets/focusstyle.h"
#include "platform/widgets/icon.h"
#include "platform/widgets/sliderkeys.h"
#include "window/unit1_layout.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QResizeEvent>
#include <array>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

// Outside any namespace, as Qt's resource initialisation requires.
static void initUnit1Resources() {
    Q_INIT_RESOURCE(unit1);
}

namespace {

// The board's cells for screen readers, installed before any window exists,
// so that no board is ever asked for before the factory can answer for it.
// Here, with the window that makes every board, so that the factory is linked
// wherever a board is.
void installBoardFactory() {
    QAccessible::installFactory(BoardAccessibleFactory);
}
Q_COREAPP_STARTUP_FUNCTION(installBoardFactory)

// The window system is offered the sizes up to 64 pixels, which title bars,
// task bars and switchers show; they are decoded on `decodeAhead` before the
// window is shown. The larger ones are read only when asked for.
QIcon applicationIcon(platform::DecodeAhead &decodeAhead) {
    std::vector<std::pair<int, QString>> files;
    for (int size : {16, 32, 48, 64, 128, 256})
        files.emplace_back(size, QStringLiteral(":/icons/project1-%1.png").arg(size));
    return platform::IconFromFiles(std::move(files), 64, &decodeAhead);
}

// The columns of the board the window starts with.
constexpr int32_t StartUpColumns = 5;

// The pause after a pair and the seconds allowed per turn of a level; other
// levels leave both as they are.
void applyLevel(int32_t uroven, int32_t &cas, int32_t &interval) {
    switch (uroven) {
    case 1:
        cas = 1000;
        interval = 30;
        break;
    case 2:
        cas = 750;
        interval = 15;
        break;
    case 3:
        cas = 500;
        interval = 5;
        break;
    default:
        break;
    }
}

// What Orca reads of a level, seconds in Slovak.
QString levelSeconds(int32_t uroven) {
    int32_t cas = 0;
    int32_t interval = 0;
    applyLevel(uroven, cas, interval);
    const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    return QStringLiteral("Karty ostanú otočené %1 s, na druhú kartu je %2 s")
        .arg(slovak.toString(cas / 1000.0), slovak.toString(interval));
}

} // namespace

TForm1::TForm1(platform::Prompts &prompts, QWidget *parent) : QWidget(parent), prompts_(prompts) {
    initUnit1Resources();
    // The pictures are decoded on the second core while the controls are
    // built here, in the order they are needed; each is waited for where it
    // is first used. The start-up board's pictures are read as every new
    // game's are, so a sheet that cannot be decoded is still refused.
    // Above scale 1 the doubles are read and checked there too.
    const qreal scale = devicePixelRatioF();
    std::array<std::future<platform::TBitmap>, 3> previews;
    for (size_t i = 0; i < previews.size(); ++i)
        previews[i] = decodeAhead_.Start(
            [path = QStringLiteral(":/previews/preview%1.bmp").arg(i + 1), scale] {
                platform::TBitmap preview = platform::TBitmap::LoadFromFile(path);
                preview.Prepare(scale);
                return preview;
            });
    startUpBoard_ = decodeAhead_.Start([scale] {
        BoardSetup setup =
            TPlocha::setupNewGame(StartUpColumns, 1000, 1, QStringLiteral("Kartix1.Bmp"));
        setup.sheet.Prepare(scale);
        setup.back.Prepare(scale);
        return setup;
    });
    // Only the part of the board picture the start-up board covers; the rest
    // is made when a larger board is drawn.
    startUpPicture_ =
        decodeAhead_.Start([size = QSize(StartUpColumns * TPlocha::Bunka,
                                         Form1Layout::Find("Image4").geometry.height()),
                            scale] { return platform::BlankPicture(size, scale); });

    setObjectName(QString::fromLatin1(Form1Layout::Caption));
    setWindowTitle(QString::fromLatin1(Form1Layout::Caption));
    setWindowIcon(applicationIcon(decodeAhead_));
    move(Form1Layout::Position);
    resize(Form1Layout::ClientSize);

    // The group boxes' frames are drawn without loading every image plugin;
    // focusRing_ shows the focus of the controls it draws.
    style_ = new platform::FocusStyle;
    style_->setParent(this); // the window owns it

    // Parents before children, as the layout lists them.
    Panel1 = Form1Layout::Place<platform::TPanel>(*this, "Panel1", style_);
    Panel2 = Form1Layout::Place<platform::TPanel>(*this, "Panel2", style_);
    GroupBox1 = Form1Layout::Place<QGroupBox>(*this, "GroupBox1", style_);
    GroupBox3 = Form1Layout::Place<QGroupBox>(*this, "GroupBox3", style_);
    GroupBox2 = Form1Layout::Place<QGroupBox>(*this, "GroupBox2", style_);
    RadioGroup1 = Form1Layout::Place<QGroupBox>(*this, "RadioGroup1", style_);
    Button1 = Form1Layout::Place<QPushButton>(*this, "Button1", style_);
    Button2 = Form1Layout::Place<QPushButton>(*this, "Button2", style_);
    Button3 = Form1Layout::Place<QPushButton>(*this, "Button3", style_);
    RadioButton1 = Form1Layout::Place<QRadioButton>(*this, "RadioButton1", style_);
    RadioButton2 = Form1Layout::Place<QRadioButton>(*this, "RadioButton2", style_);
    Label2 = Form1Layout::Place<platform::TLabel>(*this, "Label2", style_);
    Label3 = Form1Layout::Place<platform::TLabel>(*this, "Label3", style_);
    Label4 = Form1Layout::Place<platform::TLabel>(*this, "Label4", style_);
    ScrollBar1 = Form1Layout::Place<QScrollBar>(*this, "ScrollBar1", style_);
    Image1 = Form1Layout::Place<platform::TImage>(*this, "Image1", style_);
    Image2 = Form1Layout::Place<platform::TImage>(*this, "Image2", style_);
    Image3 = Form1Layout::Place<platform::TImage>(*this, "Image3", style_);
    RadioButton3 = Form1Layout::Place<QRadioButton>(*this, "RadioButton3", style_);
    RadioButton4 = Form1Layout::Place<QRadioButton>(*this, "RadioButton4", style_);
    RadioButton5 = Form1Layout::Place<QRadioButton>(*this, "RadioButton5", style_);
    RadioButton6 = Form1Layout::Place<QRadioButton>(*this, "RadioButton6", style_);
    RadioButton7 = Form1Layout::Place<QRadioButton>(*this, "RadioButton7", style_);
    RadioButton8 = Form1Layout::Place<QRadioButton>(*this, "RadioButton8", style_);
    Image4 = Form1Layout::Place<BoardView>(*this, "Image4", style_);
    Label9 = Form1Layout::Place<platform::TLabel>(*this, "Label9", style_);
    Label1 = Form1Layout::Place<platform::TLabel>(*this, "Label1", style_);
    Label10 = Form1Layout::Place<platform::TLabel>(*this, "Label10", style_);
    Label5 = Form1Layout::Place<platform::TLabel>(*this, "Label5", style_);
    Label11 = Form1Layout::Place<platform::TLabel>(*this, "Label11", style_);
    Label6 = Form1Layout::Place<platform::TLabel>(*this, "Label6", style_);
    Label7 = Form1Layout::Place<platform::TLabel>(*this, "Label7", style_);
    Label8 = Form1Layout::Place<platform::TLabel>(*this, "Label8", style_);

    ScrollBar1->setOrientation(Qt::Horizontal);
    ScrollBar1->setRange(1, 3);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setValue(1);
    // Right and Up toward "Ťažká", as on every other horizontal control.
    platform::RunAsSlider(ScrollBar1);
    // Tab reaches the slider like every other setting; keys then move it.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);

    Image1->SetPicture(previews[0].get());
    Image2->SetPicture(previews[1].get());
    Image3->SetPicture(previews[2].get());

    Timer1 = new platform::TTimer(1000, this); // the window owns it
    Timer1->setObjectName(QStringLiteral("Timer1"));
    turnGate = new platform::TTurnGate(*this, *Timer1, this);
    OpenDialog1 = std::make_unique<platform::TOpenDialog>(prompts_, this);
    SaveDialog1 = std::make_unique<platform::TSaveDialog>(prompts_, this);

    gameNews_ = new GameNews(*Image4);
    connect(this, &TForm1::cardTurned, gameNews_, &GameNews::cardTurned);
    connect(this, &TForm1::pairJudged, gameNews_, &GameNews::pairJudged);
    connect(this, &TForm1::sideToMove, gameNews_, &GameNews::sideToMove);
    connect(this, &TForm1::computerTurnBegun, gameNews_, &GameNews::computerTurnBegun);
    connect(this, &TForm1::computerTurnOver, gameNews_, &GameNews::computerTurnOver);
    connect(this, &TForm1::gameEnded, gameNews_, &GameNews::gameEnded);
    connect(this, &TForm1::turnRunningOut, gameNews_, &GameNews::turnRunningOut);
    setUpPreviews();
    focusRing_ = new platform::FocusRing(this); // the window owns it
    focusRing_->setObjectName(QStringLiteral("focusRing"));
    focusRing_->Encircle(RadioButton3, Image1);
    focusRing_->Encircle(RadioButton4, Image2);
    focusRing_->Encircle(RadioButton5, Image3);
    nameControls();
    Form1Layout::ApplyTabOrder(*this);
    Form1Layout::PlaceRightAligned(*this);
    bindEvents();

    platform::Guard(prompts_, [this] { FormCreate(); });
}

TForm1::~TForm1() {
    platform::Guard(prompts_, [this] { FormDestroy(); });
    // Hidden while whole: the focus leaves the board now, not once this
    // object's members are gone and only QWidget's destructor is left.
    hide();
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Form1Layout::PlaceRightAligned(*this);
}

void TForm1::closeEvent(QCloseEvent *event) {
    if (turnGate->DeferClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::bindEvents() {
    connect(Button1, &QPushButton::clicked, this, gameHandler([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gameHandler([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, gameHandler([this] { Button3Click(); }));
    connect(Image4, &platform::TImage::mousePressed, this,
            gameHandler([this](Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
                Image4MouseDown(button, buttons, x, y);
            }));
    connect(Image4, &platform::TImage::mouseReleased, this,
            gameHandler([this](Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
                Image4MouseUp(button, buttons, x, y);
            }));
    connect(Timer1, &platform::TTimer::ticked, this,
            turnGate->TickHandler(platform::Guarded(prompts_, [this] { Timer1Timer(); })));
    // A cell chosen on the board view by key or by a screen reader is a click
    // in its middle, through the same handlers as the mouse.
    const auto middle = [](int32_t cell) { return cell * TPlocha::Bunka + TPlocha::Bunka / 2; };
    connect(Image4, &BoardView::cellChosen, this,
            gameHandler([this, middle](int32_t row, int32_t column) {
                Image4MouseDown(Qt::LeftButton, Qt::LeftButton, middle(column), middle(row));
            }));
    connect(Image4, &BoardView::cellChosen, this,
            gameHandler([this, middle](int32_t row, int32_t column) {
                Image4MouseUp(Qt::LeftButton, Qt::NoButton, middle(column), middle(row));
            }));

    // A window that came to a screen of another scale shows its board drawn
    // anew at that scale, during a pause too: nothing of the game changes.
    connect(Image4, &platform::TImage::scaleChanged, this, [this] {
        if (Plocha)
            Plocha->redrawAtScale();
    });
}

void TForm1::FormCreate() {
    Timer1->SetEnabled(false);
    Label1->setText(QStringLiteral("0"));
    Label5->setText(QStringLiteral("0"));
    Label6->setText(QStringLiteral("0"));
    Label8->setText(QStringLiteral("Hráč 1"));
    RadioButton1->setChecked(true);
    RadioButton3->setChecked(true);
    RadioButton6->setChecked(true);
    // The board picture is taken here, as wide as Image4 is now (902 pixels),
    // whether or not the board can be built on it; the start-up board's part
    // of it was made white while the controls were built.
    platform::TCanvas *canvas = Image4->Canvas(startUpPicture_.get());
    // A 5-column game on "Kartix1.Bmp", decoded since the window began;
    // throws the error of the picture that could not be read.
    Plocha = std::make_unique<TPlocha>(canvas, startUpBoard_.get());
    showBoard();
    Image4->SetWidth(500);
}

void TForm1::Button1Click() {
    // The new game is worked out and both its pictures read first, so that a
    // picture that cannot be read leaves the game in progress, its picture,
    // labels and timer exactly as they were.
    int32_t hraci = Hraci;
    if (RadioButton1->isChecked())
        hraci = 1;
    if (RadioButton2->isChecked())
        hraci = 2;

    int32_t cas = Cas;
    int32_t interval = Interval;
    const int32_t uroven = ScrollBar1->value();
    applyLevel(uroven, cas, interval);

    QString kartix = Kartix;
    if (RadioButton3->isChecked())
        kartix = QStringLiteral("kartix1.bmp");
    if (RadioButton4->isChecked())
        kartix = QStringLiteral("kartix2.bmp");
    if (RadioButton5->isChecked())
        kartix = QStringLiteral("kartix3.bmp");

    // The column count starts again from 0, so no size checked means no columns.
    int32_t sirka = 0;
    if (RadioButton6->isChecked())
        sirka = 5;
    if (RadioButton7->isChecked())
        sirka = 7;
    if (RadioButton8->isChecked())
        sirka = 9;

    BoardSetup setup = TPlocha::setupNewGame(sirka, cas, uroven, kartix);

    // Both pictures are read: from here nothing can fail.
    KtoHra = true;
    Timer1->SetEnabled(false);
    Label1->setText(QStringLiteral("0"));
    Label5->setText(QStringLiteral("0"));
    Label6->setText(QStringLiteral("0"));
    Sekundy = 0;
    Skore1 = 0;
    Skore2 = 0;
    Hraci = hraci;
    Cas = cas;
    Interval = interval;
    markLastSeconds();
    Kartix = kartix;
    platform::TCanvas *canvas = Image4->Canvas();
    canvas->FillRect(Image4->rect()); // clears what the old board showed
    Plocha = std::make_unique<TPlocha>(canvas, std::move(setup));
    Sirka = Plocha->Sirka;
    showBoard();
    Image4->SetWidth(Sirka * TPlocha::Bunka);
    continueGame();
}

void TForm1::FormDestroy() {
    Plocha.reset();
    showBoard();
}

void TForm1::Button2Click() {
    const QString nothingToSave = QStringLiteral("Nie je čo uložiť: žiadna hra práve neprebieha.");
    if (!Plocha) {
        prompts_.ShowMessage(nothingToSave);
        return;
    }
    if (!SaveDialog1->Execute())
        return;
    // The timer runs while the dialog is open: the computer may have ended the
    // game meanwhile.
    if (!Plocha) {
        prompts_.ShowMessage(nothingToSave);
        return;
    }
    Plocha->Save(SaveDialog1->FileName, KtoHra, Skore1, Skore2, Hraci, Kartix);
    prompts_.ShowMessage(QStringLiteral("Uloženie prebehlo úspešne"));
}

void TForm1::Button3Click() {
    if (!OpenDialog1->Execute())
        return;
    // Load checks the file and both pictures before it changes the board. With
    // no game (one that ended, or a start-up that failed) a board without cards
    // takes the file and becomes the game only once the load has succeeded.
    std::unique_ptr<TPlocha> loaded;
    TPlocha *board = Plocha.get();
    if (!board) {
        loaded = std::make_unique<TPlocha>(Image4->Canvas());
        board = loaded.get();
    }
    const TLoad Nahranie = board->Load(OpenDialog1->FileName);
    if (loaded)
        Plocha = std::move(loaded);
    // Load has checked that these lines convert.
    KtoHra = platform::StrToBool(Nahranie[0]);
    Skore1 = platform::StrToInt(Nahranie[1]);
    Skore2 = platform::StrToInt(Nahranie[2]);
    Hraci = platform::StrToInt(Nahranie[3]);
    Sirka = platform::StrToInt(Nahranie[5]);
    Uroven = platform::StrToInt(Nahranie[6]);
    Kartix = Nahranie[4];
    showBoard();
    Label5->setText(QString::number(Skore1));
    Label6->setText(QString::number(Skore2));
    Image4->SetWidth(Sirka * TPlocha::Bunka);
    applyLevel(Uroven, Cas, Interval);
    continueGame();
}

void TForm1::Image4MouseDown(Qt::MouseButton, Qt::MouseButtons Shift, int32_t X, int32_t Y) {
    if (!Shift.testFlag(Qt::LeftButton))
        return;
    // Integer division truncates toward zero: pixels 0..100 are cell 0.
    pressCell((X - 1) / TPlocha::Bunka, (Y - 1) / TPlocha::Bunka);
}

void TForm1::pressCell(int32_t column, int32_t row) {
    if (!Plocha)
        return;
    // In the game against the computer a press while it is to move does nothing.
    if (KtoHra || Hraci == 2) {
        turnCards([&] { Plocha->OtocKartu(column, row); });
        Timer1->SetEnabled(true);
    }
    showWhoMoves();
}

void TForm1::evaluatePair(int32_t &skore, platform::TLabel *label) {
    stopTurnTimer();
    const Side side = KtoHra ? Side::Player1 : Side::Player2;
    const int32_t face = faceUp();
    const bool found = Plocha->RovnajuSa();
    if (found) {
        ++skore;
        label->setText(QString::number(skore));
        if (!Plocha->KoniecHry())
            KtoHra = !KtoHra;
    }
    emit pairJudged(found, face, side, skore);
    // The second card (or the found pair) and the score are seen before and
    // throughout the pause.
    showNow();
    turnGate->Wait(Cas);
    Plocha->OtocSpat();
    if (!Plocha->KoniecHry())
        KtoHra = !KtoHra;
}

void TForm1::Image4MouseUp(Qt::MouseButton, Qt::MouseButtons, int32_t, int32_t) {
    releaseOverBoard();
}

void TForm1::releaseOverBoard() {
    if (!Plocha)
        return;
    if (Plocha->Otocene() && (KtoHra || Hraci == 2))
        evaluatePair(KtoHra ? Skore1 : Skore2, KtoHra ? Label5 : Label6);
    announceEndIfOver();
    if (!Plocha)
        return;
    showWhoMoves();
    KrokPC();
}

void TForm1::Timer1Timer() {
    if (!Plocha)
        return;
    ++Sekundy; // 8 bits: 255 wraps to 0
    Label1->setText(QString::number(Sekundy));
    markLastSeconds();
    if (Sekundy == LastSecondsFrom(Interval))
        emit turnRunningOut();
    if (Sekundy != Interval)
        return;
    stopTurnTimer();
    KtoHra = !KtoHra;
    Plocha->OtocSpat();
    showWhoMoves();
    KrokPC();
}

void TForm1::KrokPC() {
    if (!Plocha || KtoHra || Hraci != 1)
        return;
    emit computerTurnBegun();
    // The computer keeps the turn while it finds pairs. Each of its pairs stays
    // on the screen for the pause.
    turnGate->ComputerTurn([this] {
        while (Plocha && !KtoHra && Plocha->hasFreeCard())
            computerPair();
        emit computerTurnOver();
    });
    announceEndIfOver();
    if (!Plocha)
        return;
    showWhoMoves();
}

void TForm1::computerPair() {
    showWhoMoves();
    turnCards([this] { Plocha->Pocitac(); });
    // At a level without a second card it takes a second move for two cards.
    if (!Plocha->Otocene())
        return;
    showNow();
    turnGate->Wait(Cas);
    const int32_t face = faceUp();
    const bool found = Plocha->RovnajuSa();
    if (found) {
        ++Skore2;
        Label6->setText(QString::number(Skore2));
        KtoHra = !KtoHra;
    }
    emit pairJudged(found, face, Side::Computer, Skore2);
    Plocha->OtocSpat();
    if (!Plocha->KoniecHry())
        KtoHra = !KtoHra;
}

void TForm1::showWhoMoves() {
    Side side;
    if (KtoHra)
        side = Side::Player1;
    else if (Hraci == 2)
        side = Side::Player2;
    else if (Hraci == 1)
        side = Side::Computer;
    else
        return;
    Label8->setText(SideName(side));
    emit sideToMove(side);
}

template <typename F> void TForm1::turnCards(F turn) {
    std::vector<CellState> before;
    for (int32_t row = 0; row < TPlocha::Vyska; ++row)
        for (int32_t column = 0; column < Plocha->Sirka; ++column)
            before.push_back(Plocha->cellState(row, column));
    turn();
    auto was = before.begin();
    for (int32_t row = 0; row < TPlocha::Vyska; ++row)
        for (int32_t column = 0; column < Plocha->Sirka; ++column, ++was) {
            const CellState now = Plocha->cellState(row, column);
            if (now.shows == CellState::Shows::FaceUp && was->shows != CellState::Shows::FaceUp)
                emit cardTurned(row, column, now.id);
        }
}

int32_t TForm1::faceUp() const {
    for (int32_t row = 0; row < TPlocha::Vyska; ++row)
        for (int32_t column = 0; column < Plocha->Sirka; ++column)
            if (const CellState cell = Plocha->cellState(row, column);
                cell.shows == CellState::Shows::FaceUp)
                return cell.id;
    return -1;
}

void TForm1::showNow() {
    // What changed since the last paint and nothing else: the board's changed
    // cells, then whatever else waits to be painted (the score, who moves).
    Image4->RepaintChanged();
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TForm1::showBoard() {
    Image4->SetBoard(Plocha.get(), Plocha ? Plocha->Sirka : Sirka, Kartix);
}

void TForm1::announceEndIfOver() {
    if (!Plocha || !Plocha->KoniecHry())
        return;
    QString text;
    if (Skore1 == Skore2)
        text = QStringLiteral("Remíza so skóre %1").arg(Skore1);
    else if (Skore1 > Skore2)
        text = QStringLiteral("Vyhral Hráč 1 so skóre %1").arg(Skore1);
    else
        text = QStringLiteral("Vyhral Hráč 2 so skóre %1").arg(Skore2);
    // The game is over before the box opens: while it is open the timer and
    // the board's handlers have nothing left to do.
    Timer1->SetEnabled(false);
    const std::unique_ptr<TPlocha> finished = std::move(Plocha);
    showBoard();
    emit gameEnded(text);
    prompts_.ShowMessage(text);
}

void TForm1::stopTurnTimer() {
    Timer1->SetEnabled(false);
    Sekundy = 0;
    Label1->setText(QStringLiteral("0"));
    markLastSeconds();
}

int TForm1::LastSecondsFrom(int32_t interval) {
    // The 8-bit count runs out at 256 when no limit is set.
    const int limit = interval > 0 ? interval : 256;
    // The last third, whole seconds rounded up: 10 of 30, 5 of 15, 2 of 5.
    return limit - (limit + 2) / 3;
}

void TForm1::markLastSeconds() {
    const bool last = Sekundy > 0 && Sekundy >= LastSecondsFrom(Interval);
    // Red that reads on the ground, light or dark; otherwise the colours
    // the labels inherit.
    QPalette palette;
    if (last) {
        const bool darkGround = Panel2->palette().color(QPalette::Window).lightness() < 128;
        palette.setColor(QPalette::WindowText,
                         darkGround ? QColor(0xff, 0x80, 0x80) : QColor(0xb0, 0x00, 0x00));
    }
    for (platform::TLabel *label : {Label9, Label1})
        label->setPalette(palette);
}

void TForm1::continueGame() {
    showWhoMoves();
    // A timer left running by a load counts a player's turn, not the computer's.
    if (Plocha && Hraci == 1 && !KtoHra) {
        stopTurnTimer();
        KrokPC();
    }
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
    // The slider says its level in words, as the labels above it do, and
    // what the level means in seconds when asked for its description.
    ScrollBar1->setAccessibleName(QStringLiteral("Obtiažnosť"));
    const auto levelName = [this](int position) {
        const std::array<const platform::TLabel *, 3> levels = {Label2, Label3, Label4};
        return position >= 1 && position <= 3 ? levels[position - 1]->text() : QString();
    };
    QAccessible::registerAccessibleInterface(
        NewLevelAccessible(ScrollBar1, levelName, levelSeconds));
    Label1->SetCaption(Label9);
    Label5->SetCaption(Label10);
    Label6->SetCaption(Label11);
    Label8->SetCaption(Label7);
}
