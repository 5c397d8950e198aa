// What kind of business this is: the fixed list behind the business profile's
// drop-down, grouped with headings. `value` is sent to the server as
// `business_type`.

export interface BusinessType {
  value: string;
  label: string;
}

export interface BusinessTypeGroup {
  group: string;
  types: readonly BusinessType[];
}

export const BUSINESS_TYPE_GROUPS: readonly BusinessTypeGroup[] = [
  {
    group: "Commerce",
    types: [
      { value: "retail_shop", label: "Retail shop" },
      { value: "wholesale", label: "Wholesale distributor" },
      { value: "ecommerce", label: "E-commerce business" },
      { value: "import_export", label: "Import or export business" },
      { value: "hardware", label: "Hardware store" },
      { value: "pharmacy", label: "Pharmacy" },
      { value: "supermarket", label: "Supermarket or mini-mart" },
      { value: "fashion", label: "Fashion, apparel, or boutique" },
      { value: "electronics", label: "Electronics or appliance store" },
      { value: "auto_parts", label: "Auto parts or vehicle supplies" },
    ],
  },
  {
    group: "Food And Hospitality",
    types: [
      { value: "restaurant", label: "Restaurant or cafe" },
      { value: "bakery", label: "Bakery or confectionery" },
      { value: "bar_lounge", label: "Bar, lounge, or nightclub" },
      { value: "hotel", label: "Hotel, lodge, or guest house" },
      { value: "catering", label: "Catering or events food service" },
    ],
  },
  {
    group: "Services",
    types: [
      { value: "salon", label: "Salon or barbershop" },
      { value: "professional_services", label: "Professional services firm" },
      { value: "consulting", label: "Consulting or advisory business" },
      { value: "marketing_agency", label: "Marketing or creative agency" },
      { value: "repair_services", label: "Repair or maintenance services" },
      { value: "cleaning_services", label: "Cleaning or facility services" },
      { value: "logistics", label: "Logistics, transport, or delivery" },
      { value: "travel", label: "Travel or tour business" },
      { value: "real_estate", label: "Real estate or property business" },
    ],
  },
  {
    group: "Production And Operations",
    types: [
      { value: "manufacturer", label: "Manufacturing business" },
      { value: "agriculture", label: "Agriculture, farming, or agribusiness" },
      { value: "construction", label: "Construction or engineering" },
      { value: "mining", label: "Mining, energy, or extractives" },
      { value: "printing", label: "Printing or packaging business" },
    ],
  },
  {
    group: "Community And Digital",
    types: [
      { value: "healthcare", label: "Clinic, hospital, or healthcare" },
      { value: "education", label: "School, college, or training institute" },
      { value: "technology", label: "Technology or software company" },
      { value: "media", label: "Media, content, or entertainment" },
      { value: "freelance", label: "Freelancer or solo business" },
      { value: "other", label: "Other business" },
    ],
  },
  {
    group: "NGO, Faith & Impact",
    types: [
      { value: "nonprofit", label: "NGO, charity, or non-profit organization" },
      { value: "foundation", label: "Foundation or charitable trust" },
      { value: "church", label: "Church, mosque, or faith-based organization" },
      { value: "community_group", label: "Community group or social enterprise" },
      { value: "healthcare_ngo", label: "Health NGO or humanitarian organization" },
    ],
  },
];

// Every type in display order.
export const BUSINESS_TYPES: readonly BusinessType[] = BUSINESS_TYPE_GROUPS.flatMap((g) => g.types);

// Where a form needs a starting value: the first type of the first group.
export const DEFAULT_BUSINESS_TYPE = "retail_shop";

// The type with that code, or undefined for a code not in the list.
export function findBusinessType(value: string): BusinessType | undefined {
  return BUSINESS_TYPES.find((t) => t.value === value);
}
