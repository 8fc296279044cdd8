// The driving school's and the films' components on the type table.
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "school/DrivingSchool.h"
#include "school/FilmPlayer.h"
#include "school/Lesson.h"
#include "school/PracticeDrive.h"
#include "school/SchoolOffer.h"

namespace sl {

// Puts the driving school's and the films' types on the registry it is given, one add call each: a
// name, then a builder that lists the type's fields and, for three of them, the operations that
// can be called by name. Names are given as text beside the member pointers, so renaming a C++
// member leaves the table's name as it was. PracticeDrive, DrivingSchool and FilmPlayer also set
// an order; the other types leave theirs at the default.
void registerSchoolComponents(ComponentRegistry& registry) {
    // Before the powertrain sets itself up for the chosen truck, and the camera follows it.
    registry.add<PracticeDrive>("PracticeDrive", [](TypeBuilder<PracticeDrive>& b) {
        // Minus 60 lies below the minus 55 of DrivingSchool and FilmPlayer, so the practice truck
        // comes ahead of those two as well. Raising it past minus 55 would lose that lead.
        b.order(-60)
            .field("Truck", &PracticeDrive::Truck)
            .field("truckClass", &PracticeDrive::truckClass)
            .field("truckModel", &PracticeDrive::truckModel);
    });
    // A step registers fields alone, with no op and no order of its own: nothing on the table can
    // be called on it. Lesson's "steps" field is where steps are tied to a lesson.
    registry.add<LessonStep>("LessonStep", [](TypeBuilder<LessonStep>& b) {
        b.field("goal", &LessonStep::goal)
            .field("check", &LessonStep::check)
            .field("target", &LessonStep::target)
            .field("value", &LessonStep::value)
            .field("control", &LessonStep::control)
            .field("action", &LessonStep::action)
            .field("press", &LessonStep::press);
    });
    // Like a step, a lesson is registered as data only. The operations that act on lessons by name
    // belong to DrivingSchool.
    registry.add<Lesson>("Lesson", [](TypeBuilder<Lesson>& b) {
        // A new member of Lesson stays off the table until it has a line in this chain, and its
        // text name has to be the one the data uses.
        b.field("title", &Lesson::title)
            .field("start", &Lesson::start)
            .field("startBehind", &Lesson::startBehind)
            .field("startAhead", &Lesson::startAhead)
            .field("resetCargo", &Lesson::resetCargo)
            .field("film", &Lesson::film)
            .field("steps", &Lesson::steps);
    });
    // Its step reads what the last step left, before the powertrain's step.
    registry.add<DrivingSchool>("DrivingSchool", [](TypeBuilder<DrivingSchool>& b) {
        // FilmPlayer has the same minus 55, so the number alone does not say which of the two goes
        // first. The lessons are reached through eight separate ops, Lesson0 to Lesson7, counted
        // from 0; a ninth one opened the same way needs its own method and its own line here.
        b.order(-55)
            .field("Truck", &DrivingSchool::Truck)
            .field("CargoHandling", &DrivingSchool::CargoHandling)
            .field("Films", &DrivingSchool::Films)
            .field("Lessons", &DrivingSchool::Lessons)
            .field("Cargo", &DrivingSchool::Cargo)
            .field("TitleText", &DrivingSchool::TitleText)
            .field("GoalText", &DrivingSchool::GoalText)
            .field("HintText", &DrivingSchool::HintText)
            .field("KeysText", &DrivingSchool::KeysText)
            .field("StepText", &DrivingSchool::StepText)
            .field("MainBtnText", &DrivingSchool::MainBtnText)
            .field("FilmBtn", &DrivingSchool::FilmBtn)
            .field("Highlight", &DrivingSchool::Highlight)
            .field("MenuScreen", &DrivingSchool::MenuScreen)
            .field("MenuRows", &DrivingSchool::MenuRows)
            .field("MenuNote", &DrivingSchool::MenuNote)
            .field("DoneScreen", &DrivingSchool::DoneScreen)
            .field("DoneText", &DrivingSchool::DoneText)
            .field("LoadBtn", &DrivingSchool::LoadBtn)
            .field("CraneMenu", &DrivingSchool::CraneMenu)
            .field("lesson", &DrivingSchool::lesson)
            .field("step", &DrivingSchool::step)
            .field("passed", &DrivingSchool::passed)
            .field("phase", &DrivingSchool::phase)
            .field("goal", &DrivingSchool::goal)
            .field("hint", &DrivingSchool::hint)
            .field("hints", &DrivingSchool::hints)
            .field("lessonTime", &DrivingSchool::lessonTime)
            .field("schoolTime", &DrivingSchool::schoolTime)
            .op("MainButton", &DrivingSchool::MainButton)
            .op("WatchFilm", &DrivingSchool::WatchFilm)
            .op("OpenLessons", &DrivingSchool::OpenLessons)
            .op("CloseLessons", &DrivingSchool::CloseLessons)
            .op("LeaveSchool", &DrivingSchool::LeaveSchool)
            .op("ShowCrane", &DrivingSchool::ShowCrane)
            .op("CloseCrane", &DrivingSchool::CloseCrane)
            .op("Lesson0", &DrivingSchool::Lesson0)
            .op("Lesson1", &DrivingSchool::Lesson1)
            .op("Lesson2", &DrivingSchool::Lesson2)
            .op("Lesson3", &DrivingSchool::Lesson3)
            .op("Lesson4", &DrivingSchool::Lesson4)
            .op("Lesson5", &DrivingSchool::Lesson5)
            .op("Lesson6", &DrivingSchool::Lesson6)
            .op("Lesson7", &DrivingSchool::Lesson7);
    });
    // The film player is registered apart from DrivingSchool: its pause, skip and web operations
    // are its own, and neither chain lists the other's members.
    registry.add<FilmPlayer>("FilmPlayer", [](TypeBuilder<FilmPlayer>& b) {
        b.order(-55)
            .field("title", &FilmPlayer::title)
            .field("TitleText", &FilmPlayer::TitleText)
            .field("Caption", &FilmPlayer::Caption)
            .field("captionAt", &FilmPlayer::captionAt)
            .field("Captions", &FilmPlayer::Captions)
            .field("CaptionControls", &FilmPlayer::CaptionControls)
            .field("Highlight", &FilmPlayer::Highlight)
            .field("endAt", &FilmPlayer::endAt)
            .field("closeAfter", &FilmPlayer::closeAfter)
            .field("TimeText", &FilmPlayer::TimeText)
            .field("PauseText", &FilmPlayer::PauseText)
            .field("WebBtn", &FilmPlayer::WebBtn)
            .field("webAddress", &FilmPlayer::webAddress)
            .field("EndPanel", &FilmPlayer::EndPanel)
            .field("caption", &FilmPlayer::caption)
            .field("captionText", &FilmPlayer::captionText)
            .field("over", &FilmPlayer::over)
            .op("TogglePause", &FilmPlayer::TogglePause)
            .op("Skip", &FilmPlayer::Skip)
            .op("OpenWeb", &FilmPlayer::OpenWeb);
    });
    // Only public members can be named here, so SchoolOffer's answer() and shownPassed stay off
    // the table and remain internal to the component.
    registry.add<SchoolOffer>("SchoolOffer", [](TypeBuilder<SchoolOffer>& b) {
        // The scene path and lessonCount are fields with defaults in the class,
        // "school/school.json" and 6. The count is set by itself and is not worked out from the
        // LessonN ops above, so a change in the number of lessons has to be made here too.
        b.field("OfferPanel", &SchoolOffer::OfferPanel)
            .field("ProgressText", &SchoolOffer::ProgressText)
            .field("NoteText", &SchoolOffer::NoteText)
            .field("scene", &SchoolOffer::scene)
            .field("lessonCount", &SchoolOffer::lessonCount)
            .field("offered", &SchoolOffer::offered)
            .op("OpenSchool", &SchoolOffer::OpenSchool)
            .op("SkipSchool", &SchoolOffer::SkipSchool);
    });
}

}  // namespace sl
