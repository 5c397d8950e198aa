// The people area's Today.
export { PeopleTodayPage as default } from "@web/lib/people-today/today-page";
