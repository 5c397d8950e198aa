export { employeeAccess, employeeMayOpen, type EmployeeAccess } from "@ui/shared/employee-access";
