#pragma once

#include "board/hraunit.h"
#include "platform/core/decodeahead.h"
#include "platform/core/timer.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/errordisplay.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/turngate.h"
#include "window/boardview.h"

class GameNews;
namespace platform {
class FocusRing;
}

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <future>
#include <memory>
#include <string_view>

// The main window: the settings panel, the board picture with its labels, and
// the state of the game being played. Controls belong to the window; the
// current board belongs to Plocha.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Dialogs, message boxes and errors are shown through `prompts`, which
    // must outlive the window.
    explicit TForm1(platform::Prompts &prompts, QWidget *parent = nullptr);
    ~TForm1() override;

    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QGroupBox *GroupBox1;
    QGroupBox *GroupBox2;
    QGroupBox *GroupBox3;
    platform::TImage *Image1;
    platform::TImage *Image2;
    platform::TImage *Image3;
    BoardView *Image4;
    platform::TLabel *Label1;
    platform::TLabel *Label10;
    platform::TLabel *Label11;
    platform::TLabel *Label2;
    platform::TLabel *Label3;
    platform::TLabel *Label4;
    platform::TLabel *Label5;
    platform::TLabel *Label6;
    platform::TLabel *Label7;
    platform::TLabel *Label8;
    platform::TLabel *Label9;
    std::unique_ptr<platform::TOpenDialog> OpenDialog1;
    platform::TPanel *Panel1;
    platform::TPanel *Panel2;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QRadioButton *RadioButton5;
    QRadioButton *RadioButton6;
    QRadioButton *RadioButton7;
    QRadioButton *RadioButton8;
    QGroupBox *RadioGroup1; // a frame that holds the board-size buttons
    std::unique_ptr<platform::TSaveDialog> SaveDialog1;
    QScrollBar *ScrollBar1;
    platform::TTimer *Timer1;
    // Rules the user's input through the turn: its pauses, the computer's
    // turn, handlers refused meanwhile, a close that waits; the window owns it.
    platform::TTurnGate *turnGate;

    // Event handlers. Each runs behind platform::Guard when an event calls it.
    void Button2Click();
    void Button3Click();
    void FormDestroy();
    void Button1Click();
    void FormCreate();
    void Image4MouseDown(Qt::MouseButton Button, Qt::MouseButtons Shift, int32_t X, int32_t Y);
    void Image4MouseUp(Qt::MouseButton Button, Qt::MouseButtons Shift, int32_t X, int32_t Y);
    void Timer1Timer();

    // The computer's turn, from a release over the board or a tick.
    void KrokPC();

    // The count of seconds from which a turn of `interval` seconds is in its
    // last seconds: "Čas" and the seconds turn red then.
    static int LastSecondsFrom(int32_t interval);

    // The game being played.
    std::unique_ptr<TPlocha> Plocha;
    int32_t Sirka = 0;    // columns
    int32_t Cas = 0;      // pause after a player's pair, milliseconds
    int32_t Hraci = 0;    // 1: against the computer, 2: two players
    int32_t Skore1 = 0;   // pairs of player 1
    int32_t Skore2 = 0;   // pairs of player 2 or the computer
    int32_t Interval = 0; // seconds allowed for the second card
    int32_t Uroven = 0;   // level of a loaded game
    QString Kartix;       // card sheet of the current game
    bool KtoHra = false;  // true: player 1 to move
    uint8_t Sekundy = 0;  // ticks counted in the current turn

signals:
    // What happens in the game, as it happens. `face` is a card's id; `score`
    // the side's score once its pair was judged.
    void cardTurned(int32_t row, int32_t column, int32_t face);
    void pairJudged(bool found, int32_t face, Side side, int32_t score);
    void sideToMove(Side side);
    void computerTurnBegun();
    void computerTurnOver();
    void gameEnded(const QString &text);
    // Once a turn, as its last seconds begin.
    void turnRunningOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A close asked for during a turn waits for the turn to end.
    void closeEvent(QCloseEvent *event) override;

private:
    platform::Prompts &prompts_;
    // Decodes the start-up pictures while the window is built.
    platform::DecodeAhead decodeAhead_;
    QStyle *style_ = nullptr; // the controls', owned by the window
    // The keyboard's focus around the buttons and the difficulty control.
    platform::FocusRing *focusRing_ = nullptr;
    // The start-up board's pictures, decoded while the window is built, and
    // the white picture it is drawn on.
    std::future<BoardSetup> startUpBoard_;
    std::future<QImage> startUpPicture_;

    void bindEvents();
    // Steps of a player's evaluated pair: score it, pause, turn unmatched cards
    // back and pass the turn.
    void evaluatePair(int32_t &skore, platform::TLabel *label);
    // A press on a cell and a release over the board, as the mouse gives them.
    void pressCell(int32_t column, int32_t row);
    void releaseOverBoard();
    // One pair of the computer: turned, shown for the pause, evaluated.
    void computerPair();
    // Stops the turn timer and starts its count again.
    void stopTurnTimer();
    // "Čas" and the seconds in red in the turn's last seconds, else as the
    // window's other labels.
    void markLastSeconds();
    // Names the side to move in Label8; before the first game there is none.
    void showWhoMoves();
    // Runs `turn`, which turns cards of the board, and tells of each card it
    // turned face up.
    template <typename F> void turnCards(F turn);
    // The id of a card face up, or -1.
    int32_t faceUp() const;
    // Puts the board picture and the labels on the screen as a pause begins.
    void showNow();
    // A handler of the game's, run behind the error display when the turn
    // gate admits it.
    template <typename F> auto gameHandler(F handler);
    // When every card is found: the result message, then the board is released.
    void announceEndIfOver();
    // After a new game or a load: the label, and the computer's turn if it is
    // the computer's.
    void continueGame();

    // Clicking a preview chooses its card set.
    void setUpPreviews();
    // Names for screen readers where a caption is missing or says nothing alone.
    void nameControls();
    // Tells the board view which board it shows; before a board goes too.
    void showBoard();

    GameNews *gameNews_ = nullptr; // the board view owns it
};

template <typename F> auto TForm1::gameHandler(F handler) {
    return turnGate->Handler(platform::Guarded(prompts_, std::move(handler)));
}
