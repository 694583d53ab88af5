/*
 * Lays out a month calendar at fixed positions and keeps it showing the model last passed to
 * ShowModel. Clicks leave as signals and do not change the model here; the owner answers by
 * calling ShowModel with the new one. While ShowModel sets the controls their signals are blocked,
 * so that its own changes do not come back as the user's.
 */
#include "shell/calendar_group.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>

#include "shell/panel_face.h"
#include "shell/spin_button.h"
#include "shell/text_codec.h"

namespace qor {

TCalendarGroup::TCalendarGroup(QWidget* parent) : QGroupBox(parent) {
    setObjectName("CalendarGroup");
    setGeometry(128, 112, 345, 289);
    GivePanelFace(this);

    auto* yearLabel = new QLabel(FromCp1252(kYearLabel), this);
    yearLabel->setGeometry(10, 14, 40, 22);
    year_ = new QScrollBar(Qt::Horizontal, this);
    year_->setObjectName("ScrollBar1");
    year_->setRange(kCalendarFirstYear, kCalendarLastYear);
    year_->setPageStep(10);
    year_->setToolTip(FromCp1252(kYearHint));
    year_->setGeometry(50, 16, 190, 18);
    // Connected after the range is set, because setRange can itself move the value and would then
    // report a year that nobody chose. The scroll bar also signals values set by the program,
    // hence the blocker in ShowModel.
    connect(year_, &QScrollBar::valueChanged, this, &TCalendarGroup::YearScrolled);

    currentDate_ = new QLineEdit(this);
    currentDate_->setObjectName("CurrentDate");
    currentDate_->setReadOnly(true);
    currentDate_->setAlignment(Qt::AlignCenter);
    // Without focus the field serves purely as a display and is left out of the tab order.
    currentDate_->setFocusPolicy(Qt::NoFocus);
    currentDate_->setGeometry(250, 14, 86, 22);
    QPalette yellow = currentDate_->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    currentDate_->setPalette(yellow);

    months_ = new QTabBar(this);
    months_->setObjectName("TabSet1");
    months_->setToolTip(FromCp1252(kMonthHint));
    months_->setExpanding(false);
    months_->setDrawBase(false);
    // Twelve tabs across the group.
    months_->setStyleSheet("QTabBar::tab { padding: 2px 3px; min-width: 20px; }");
    QFont small = months_->font();
    small.setPointSizeF(7.5);
    months_->setFont(small);
    // Tabs are added in table order, so the index sent with TabClicked is a position in
    // kMonthTabs.
    for (std::string_view month : kMonthTabs)
        months_->addTab(FromCp1252(month));
    months_->setGeometry(6, 42, 333, 24);
    // This signal also comes for a click on the tab already chosen. Qt passes -1 when the click
    // hits no tab, and that is dropped.
    connect(months_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) emit TabClicked(index);
    });

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName("Calendar1");
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setNavigationBarVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGeometry(8, 70, 296, 176);
    // The calendar shows the month of the tabs; a click on a day of another month does not
    // take it elsewhere.
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Setting the page back raises this signal once more, but then year and month match shown_
        // and the loop ends.
        if (year != shown_.year || month != shown_.month)
            calendar_->setCurrentPage(shown_.year, shown_.month);
    });

    spin_ = new SpinButton(this, "SpinButton1");
    spin_->setToolTip(FromCp1252(kSpinHint));
    spin_->setGeometry(312, 118, 24, 60);
    // Down leads to the later month and up to the earlier one, as if moving through a list.
    connect(spin_, &SpinButton::DownClicked, this, &TCalendarGroup::MonthLater);
    connect(spin_, &SpinButton::UpClicked, this, &TCalendarGroup::MonthEarlier);

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button2");
    cancel->setToolTip(FromCp1252(kCalendarCancelHint));
    cancel->setGeometry(250, 254, 86, 26);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TCalendarGroup::FlipRequested);
}

void TCalendarGroup::ShowModel(const CalendarModel& calendar) {
    // Later page changes are measured against this date, so it has to follow the model or the
    // calendar would be pulled back to the old month.
    shown_ = calendar.date;
    {
        const QSignalBlocker yearBlocker(year_);
        year_->setValue(calendar.date.year);
    }
    {
        const QSignalBlocker tabBlocker(months_);
        months_->setCurrentIndex(TabIndex(calendar));
    }
    {
        const QSignalBlocker calendarBlocker(calendar_);
        calendar_->setCurrentPage(calendar.date.year, calendar.date.month);
        calendar_->setSelectedDate(
            QDate(calendar.date.year, calendar.date.month, calendar.date.day));
    }
    currentDate_->setText(FromCp1252(CurrentDateText(calendar)));
    setVisible(calendar.visible);
    // The group shares its parent with other controls and has to be lifted above those it
    // overlaps.
    if (calendar.visible) raise();
}

// The same request as the Cancel button's. The group stays visible until ShowModel brings a model
// that says otherwise.
void TCalendarGroup::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    emit FlipRequested();
}

}  // namespace qor
