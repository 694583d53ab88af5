#include "shell/game_score_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "shell/logic/app_lifecycle.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

constexpr int kPaneWidth = 260;
constexpr int kIndentStep = 14;  // pixels per variation level
// Deeper levels keep this indent, so that a deeply nested line still has room to read.
constexpr int kDeepestIndent = 10;

QTextBlockFormat ParagraphFormat(const ScoreParagraph& paragraph) {
    QTextBlockFormat format;
    format.setLeftMargin(std::min(paragraph.indent, kDeepestIndent) * kIndentStep);
    format.setBottomMargin(2);
    return format;
}

// A handful of formats for the whole document (moves carry no anchors of their own: the
// pane finds the move under the mouse from the score), so that the document keeps few
// formats and long stretches of one look as one piece, however large the game.
QTextCharFormat RunFormat(const ScoreRun& run, bool highlighted, const QPalette& palette) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    if (run.comment) {
        format.setFontItalic(true);
        // Comments in a softer tone of the text colour, in a light scheme or a dark one.
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        format.setForeground(QColor((text.red() * 2 + base.red()) / 3,
                                    (text.green() * 2 + base.green()) / 3 + 24,
                                    (text.blue() * 2 + base.blue()) / 3));
    }
    if (highlighted) {
        format.setBackground(palette.color(QPalette::Highlight));
        format.setForeground(palette.color(QPalette::HighlightedText));
    }
    return format;
}

}  // namespace

GameScorePane::GameScorePane(QWidget* parent, const Session& session)
    : QTextBrowser(parent), session_(session) {
    setObjectName("GameScore");
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    document()->setUndoRedoEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    // Lines break between moves and words, never inside one.
    setWordWrapMode(QTextOption::WordWrap);
}

QSize GameScorePane::sizeHint() const {
    return {kPaneWidth, QTextBrowser::sizeHint().height()};
}

void GameScorePane::ScheduleUpdate() {
    outOfDate_ = true;
    if (queued_ || !isVisible()) return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        if (outOfDate_) UpdateNow();
    });
}

void GameScorePane::UpdateNow() {
    if (!isVisible() || session_.app.refreshSuspended) {
        outOfDate_ = true;
        return;
    }
    outOfDate_ = false;
    const ScoreInput input = session_.app.gameActive ? ScoreInputOf(session_) : ScoreInput{};
    const std::uint64_t fingerprint = ScoreFingerprint(input);
    if (shownFingerprint_ && *shownFingerprint_ == fingerprint) {
        // Only the board has moved.
        const MoveNode* current = input.current;
        Highlight(shown_.current, false);
        const bool wasAtStart = !shown_.current;
        shown_.current = current != nullptr && current->Parent != nullptr
                             ? shown_.PlaceOf(current->Id)
                             : std::nullopt;
        ShowCurrent(wasAtStart);
        return;
    }
    shownFingerprint_ = fingerprint;
    Show(BuildGameScore(input));
}

void GameScorePane::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    // The colours of the text come from the palette: a new scheme draws the score afresh.
    if (event->type() == QEvent::PaletteChange) {
        document()->clear();
        shown_ = GameScore{};
        shownFingerprint_.reset();
        ScheduleUpdate();
    }
}

void GameScorePane::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (outOfDate_) UpdateNow();
}

void GameScorePane::Show(GameScore next) {
    // The document always holds one block per paragraph, and one empty block for none.
    const std::vector<ScoreParagraph> blank(1);
    const std::vector<ScoreParagraph>& before =
        shown_.paragraphs.empty() ? blank : shown_.paragraphs;
    const std::vector<ScoreParagraph>& after = next.paragraphs.empty() ? blank : next.paragraphs;

    Highlight(shown_.current, false);
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < common && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    std::size_t oldCount = before.size() - prefix - suffix;
    std::size_t newCount = after.size() - prefix - suffix;
    if (oldCount != 0 || newCount != 0) {
        // Paragraphs only inserted or only removed: take an unchanged neighbour along, so
        // that the replacement always has a block to start in.
        if (oldCount == 0 || newCount == 0) {
            if (prefix > 0)
                --prefix;
            else
                --suffix;
            ++oldCount;
            ++newCount;
        }
        ReplaceParagraphs(prefix, oldCount, after, newCount);
    }
    const bool wasAtStart = !shown_.current;
    shown_ = std::move(next);
    ShowCurrent(wasAtStart);
}

void GameScorePane::ShowCurrent(bool wasAtStart) {
    Highlight(shown_.current, true);
    // At the start of the game the score is shown from its top.
    if (!shown_.current && !wasAtStart) verticalScrollBar()->setValue(0);
}

void GameScorePane::ReplaceParagraphs(std::size_t first, std::size_t oldCount,
                                      const std::vector<ScoreParagraph>& paragraphs,
                                      std::size_t newCount) {
    QTextDocument* document = this->document();
    // Everything new: filled apart from the view, which then lays it out once.
    QTextDocument* fresh = nullptr;
    if (first == 0 && oldCount == static_cast<std::size_t>(document->blockCount()) &&
        newCount > 1) {
        fresh = new QTextDocument(this);
        fresh->setUndoRedoEnabled(false);
        fresh->setDefaultFont(document->defaultFont());
        fresh->setDocumentMargin(document->documentMargin());
        fresh->setDefaultTextOption(document->defaultTextOption());
        document = fresh;
        oldCount = 1;
    }
    const QPalette palette = this->palette();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const QTextBlock begin = document->findBlockByNumber(static_cast<int>(first));
    const QTextBlock end = document->findBlockByNumber(static_cast<int>(first + oldCount - 1));
    cursor.setPosition(begin.position());
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (std::size_t i = 0; i < newCount; ++i) {
        const ScoreParagraph& paragraph = paragraphs[first + i];
        if (i == 0)
            cursor.setBlockFormat(ParagraphFormat(paragraph));
        else
            cursor.insertBlock(ParagraphFormat(paragraph), QTextCharFormat());
        // Runs of one look go in together.
        std::string text;
        for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
            const ScoreRun& run = paragraph.runs[r];
            text += run.text;
            const bool last = r + 1 == paragraph.runs.size();
            if (last || paragraph.runs[r + 1].bold != run.bold ||
                paragraph.runs[r + 1].comment != run.comment) {
                cursor.insertText(FromCp1252(text), RunFormat(run, false, palette));
                text.clear();
            }
        }
    }
    cursor.endEditBlock();
    if (fresh != nullptr) {
        const QPointer<QTextDocument> old = this->document();
        setDocument(fresh);
        // The view frees the document it made itself; the ones made here are ours to free.
        if (!old.isNull() && old->parent() == this) delete old.data();
    }
}

namespace {

// Where a run starts in the document, and how long it is.
std::pair<int, int> RunSpan(const QTextDocument& document, const GameScore& score,
                            const ScorePlace& place) {
    const QTextBlock block = document.findBlockByNumber(static_cast<int>(place.paragraph));
    const std::vector<ScoreRun>& runs = score.paragraphs[place.paragraph].runs;
    int start = block.position();
    for (std::size_t r = 0; r < place.run; ++r)
        start += static_cast<int>(FromCp1252(runs[r].text).size());
    return {start, static_cast<int>(FromCp1252(runs[place.run].text).size())};
}

}  // namespace

void GameScorePane::Highlight(const std::optional<ScorePlace>& place, bool on) {
    if (!place || place->paragraph >= shown_.paragraphs.size()) return;
    const auto [start, length] = RunSpan(*document(), shown_, *place);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(
        RunFormat(shown_.paragraphs[place->paragraph].runs[place->run], on, palette()));
    if (on) {
        cursor.setPosition(start);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

QRect GameScorePane::MoveRect(std::int32_t node) const {
    const std::optional<ScorePlace> place = shown_.PlaceOf(node);
    if (!place) return {};
    const auto [start, length] = RunSpan(*document(), shown_, *place);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    const QRect left = cursorRect(cursor);
    cursor.setPosition(start + length);
    const QRect right = cursorRect(cursor);
    if (right.top() != left.top()) return left.adjusted(0, 0, 4, 0);  // broken across lines
    return QRect(left.topLeft(), QPoint(right.left(), left.bottom()));
}

std::int32_t GameScorePane::MoveAt(QPoint pixel) const {
    const QPointF at(pixel.x() + horizontalScrollBar()->value(),
                     pixel.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(at, Qt::ExactHit);
    if (position < 0) return 0;
    const QTextBlock block = document()->findBlock(position);
    const auto paragraph = static_cast<std::size_t>(block.blockNumber());
    if (!block.isValid() || paragraph >= shown_.paragraphs.size()) return 0;
    int start = block.position();
    for (const ScoreRun& run : shown_.paragraphs[paragraph].runs) {
        const int end = start + static_cast<int>(FromCp1252(run.text).size());
        if (position < end) return run.node;
        start = end;
    }
    return 0;
}

void GameScorePane::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        std::optional<ScoreStep> step;
        switch (event->key()) {
            case Qt::Key_Left:
                step = ScoreStep::Back;
                break;
            case Qt::Key_Right:
                step = ScoreStep::Forward;
                break;
            case Qt::Key_Up:
                step = ScoreStep::PreviousLine;
                break;
            case Qt::Key_Down:
                step = ScoreStep::NextLine;
                break;
            default:
                break;
        }
        if (step) {
            if (outOfDate_) UpdateNow();
            if (onStep) onStep(*step);
            event->accept();
            return;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

void GameScorePane::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (outOfDate_) UpdateNow();
        if (const std::int32_t node = MoveAt(event->position().toPoint()); node != 0) {
            setFocus(Qt::MouseFocusReason);
            if (onMoveChosen) onMoveChosen(node);
            event->accept();
            return;
        }
    }
    QTextBrowser::mousePressEvent(event);
}

void ShowGameScoreDock(QMainWindow& window, QDockWidget& dock, bool shown) {
    if (dock.isHidden() != shown) return;
    const bool fixed = window.minimumSize() == window.maximumSize();
    const int separator =
        window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const int change = (shown ? dock.sizeHint().width() : dock.width()) + separator;
    // Taken before the dock shows: showing it may already widen the window to what the
    // layout needs at least.
    int width = window.width() + (shown ? change : -change);
    int left = window.x();
    // Never wider than the screen: the board's side gives the pane its room.
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        const WindowSpan span = SpanWithPane({window.x(), window.width()}, shown ? change : -change,
                                             window.frameGeometry().width() - window.width(),
                                             available.left(), available.width());
        width = span.width;
        left = span.left;
    }
    dock.setVisible(shown);
    if (!window.isVisible() && !fixed) return;  // the window takes its size when it is shown
    // The least size the layout allows follows the dock at once, not at the next event loop.
    if (window.layout() != nullptr) window.layout()->activate();
    if (fixed)
        window.setFixedSize(width, window.height());
    else
        window.resize(width, window.height());
    if (left != window.x()) window.move(left, window.y());
}

}  // namespace qor
