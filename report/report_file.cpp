#include "report/report_file.h"

#include "model/output_guard.h"
#include "model/stop.h"

// A name that the output check refuses gives a stream that is not open
// and drops every write.
static std::ofstream open_report_file(const char* ofname, std::ios::openmode mode)
{
    std::ofstream out;
    if (output_name_allowed(ofname))
        out.open(ofname, mode);
    else
        out.setstate(std::ios::failbit);
    return out;
}

std::ofstream create_report_file(const char* ofname)
{
    std::ofstream out = open_report_file(ofname, std::ios::out | std::ios::trunc);
    if (out.is_open())
        set_unfinished_file(ofname);
    return out;
}

void finish_report_file() { set_unfinished_file(""); }

std::ofstream append_report_file(const char* ofname)
{
    return open_report_file(ofname, std::ios::out | std::ios::app);
}
