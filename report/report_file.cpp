#include "report/report_file.h"

std::ofstream create_report_file(const char* ofname)
{
    return std::ofstream(ofname, std::ios::out | std::ios::trunc);
}

std::ofstream append_report_file(const char* ofname)
{
    return std::ofstream(ofname, std::ios::out | std::ios::app);
}
