#pragma once
// Requests for a teacher's home summaries: the latest attendance counts, the first class's
// timetable, today's homework of the first class and the teacher's latest homework. Each
// reads the session's chosen identity and calls its block once, on the main thread.
#include "study/CGTeacherGetTimeTableResultModel.h"
#include "app/summary/CGMainHomeworkResultModel.h"
#include "app/summary/CGTeacherMainHomeworkModel.h"
#include "app/summary/MainVCAttendenceResultModel.h"
#include "platform/Error.h"

#include <functional>
#include <optional>

class TeacherMainVCConnector
{
public:
    template <typename Model>
    using Block = std::function<void(std::optional<Model> model, std::optional<Error> error)>;

    TeacherMainVCConnector() = delete;

    // 4/17 with the attendance type.
    static void requestLastAttendenceWithType(int attendanceType,
                                              Block<MainVCAttendenceResultModel> block);
    // The identity's classes (7/2), then 8/2 for the first; no class: block(none, none).
    static void requestTimeTableWithBlock(Block<CGTeacherGetTimeTableResultModel> block);
    // The identity's classes, then 5/2 for today and the first class; no class: block(none, none).
    static void requestHomeWorkWithBlock(Block<CGMainHomeworkResultModel> block);
    // 5/9; a reply without a context gives no model.
    static void requestTeacherHomeworkWithBlock(Block<CGTeacherMainHomeworkModel> block);
};
