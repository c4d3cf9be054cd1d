#pragma once

/// Registers the hiring zone, the employees and the worker managers (and everything they build on).
void RegisterEmployeesTypes();
