// CalendarGroup: a month calendar with the year scroll bar ScrollBar1, the month tabs TabSet1,
// the up-down button SpinButton1 and the yellow CurrentDate. It shows the calendar model and
// reports every click; a double click on the group asks for it to be hidden.
#pragma once

#include <QGroupBox>

#include "shell/logic/panel_calendar.h"

class QCalendarWidget;
class QLineEdit;
class QScrollBar;
class QTabBar;

namespace qor {

class SpinButton;

class TCalendarGroup final : public QGroupBox {
    Q_OBJECT
  public:
    explicit TCalendarGroup(QWidget* parent);
    void ShowModel(const CalendarModel& calendar);

  signals:
    void MonthLater();
    void MonthEarlier();
    void TabClicked(int index);
    void YearScrolled(int year);
    void FlipRequested();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QScrollBar* year_;
    QTabBar* months_;
    QCalendarWidget* calendar_;
    QLineEdit* currentDate_;
    SpinButton* spin_;
    Date shown_;
};

}  // namespace qor
