-- Run when the server asks for it: counts its runs, so that each run can be told apart.
ServerNoticeRuns = (ServerNoticeRuns or 0) + 1
