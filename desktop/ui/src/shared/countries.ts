// The countries a business can trade in, grouped for the business profile's
// drop-down. Choosing one brings its currency and time zone along.

export interface Country {
  value: string; // ISO 3166-1 alpha-2, sent as `country_code`
  label: string;
  currency: string; // ISO 4217, the business's base currency
  timezone: string; // IANA name
}

export interface CountryGroup {
  group: string;
  countries: readonly Country[];
}

function c(value: string, label: string, currency: string, timezone: string): Country {
  return { value, label, currency, timezone };
}

export const COUNTRY_GROUPS: readonly CountryGroup[] = [
  {
    group: "Africa",
    countries: [
      c("DZ", "Algeria", "DZD", "Africa/Algiers"),
      c("AO", "Angola", "AOA", "Africa/Luanda"),
      c("BJ", "Benin", "XOF", "Africa/Porto-Novo"),
      c("BW", "Botswana", "BWP", "Africa/Gaborone"),
      c("BF", "Burkina Faso", "XOF", "Africa/Ouagadougou"),
      c("BI", "Burundi", "BIF", "Africa/Bujumbura"),
      c("CV", "Cabo Verde", "CVE", "Atlantic/Cape_Verde"),
      c("CM", "Cameroon", "XAF", "Africa/Douala"),
      c("CF", "Central African Republic", "XAF", "Africa/Bangui"),
      c("TD", "Chad", "XAF", "Africa/Ndjamena"),
      c("KM", "Comoros", "KMF", "Indian/Comoro"),
      c("CD", "Democratic Republic of the Congo", "CDF", "Africa/Lubumbashi"),
      c("DJ", "Djibouti", "DJF", "Africa/Djibouti"),
      c("EG", "Egypt", "EGP", "Africa/Cairo"),
      c("GQ", "Equatorial Guinea", "XAF", "Africa/Malabo"),
      c("ER", "Eritrea", "ERN", "Africa/Asmara"),
      c("SZ", "Eswatini", "SZL", "Africa/Mbabane"),
      c("ET", "Ethiopia", "ETB", "Africa/Addis_Ababa"),
      c("GA", "Gabon", "XAF", "Africa/Libreville"),
      c("GM", "Gambia", "GMD", "Africa/Banjul"),
      c("GH", "Ghana", "GHS", "Africa/Accra"),
      c("GN", "Guinea", "GNF", "Africa/Conakry"),
      c("GW", "Guinea-Bissau", "XOF", "Africa/Bissau"),
      c("CI", "Ivory Coast", "XOF", "Africa/Abidjan"),
      c("KE", "Kenya", "KES", "Africa/Nairobi"),
      c("LS", "Lesotho", "LSL", "Africa/Maseru"),
      c("LR", "Liberia", "LRD", "Africa/Monrovia"),
      c("LY", "Libya", "LYD", "Africa/Tripoli"),
      c("MG", "Madagascar", "MGA", "Indian/Antananarivo"),
      c("MW", "Malawi", "MWK", "Africa/Blantyre"),
      c("ML", "Mali", "XOF", "Africa/Bamako"),
      c("MR", "Mauritania", "MRU", "Africa/Nouakchott"),
      c("MU", "Mauritius", "MUR", "Indian/Mauritius"),
      c("MA", "Morocco", "MAD", "Africa/Casablanca"),
      c("MZ", "Mozambique", "MZN", "Africa/Maputo"),
      c("NA", "Namibia", "NAD", "Africa/Windhoek"),
      c("NE", "Niger", "XOF", "Africa/Niamey"),
      c("NG", "Nigeria", "NGN", "Africa/Lagos"),
      c("CG", "Republic of the Congo", "XAF", "Africa/Brazzaville"),
      c("RW", "Rwanda", "RWF", "Africa/Kigali"),
      c("ST", "Sao Tome and Principe", "STN", "Africa/Sao_Tome"),
      c("SN", "Senegal", "XOF", "Africa/Dakar"),
      c("SC", "Seychelles", "SCR", "Indian/Mahe"),
      c("SL", "Sierra Leone", "SLE", "Africa/Freetown"),
      c("SO", "Somalia", "SOS", "Africa/Mogadishu"),
      c("ZA", "South Africa", "ZAR", "Africa/Johannesburg"),
      c("SS", "South Sudan", "SSP", "Africa/Juba"),
      c("SD", "Sudan", "SDG", "Africa/Khartoum"),
      c("TZ", "Tanzania", "TZS", "Africa/Dar_es_Salaam"),
      c("TG", "Togo", "XOF", "Africa/Lome"),
      c("TN", "Tunisia", "TND", "Africa/Tunis"),
      c("UG", "Uganda", "UGX", "Africa/Kampala"),
      c("ZM", "Zambia", "ZMW", "Africa/Lusaka"),
      c("ZW", "Zimbabwe", "USD", "Africa/Harare"),
    ],
  },
  {
    group: "Asia",
    countries: [
      c("AF", "Afghanistan", "AFN", "Asia/Kabul"),
      c("AM", "Armenia", "AMD", "Asia/Yerevan"),
      c("AZ", "Azerbaijan", "AZN", "Asia/Baku"),
      c("BH", "Bahrain", "BHD", "Asia/Bahrain"),
      c("BD", "Bangladesh", "BDT", "Asia/Dhaka"),
      c("BT", "Bhutan", "BTN", "Asia/Thimphu"),
      c("BN", "Brunei", "BND", "Asia/Brunei"),
      c("KH", "Cambodia", "KHR", "Asia/Phnom_Penh"),
      c("CN", "China", "CNY", "Asia/Shanghai"),
      c("CY", "Cyprus", "EUR", "Asia/Nicosia"),
      c("GE", "Georgia", "GEL", "Asia/Tbilisi"),
      c("IN", "India", "INR", "Asia/Kolkata"),
      c("ID", "Indonesia", "IDR", "Asia/Jakarta"),
      c("IR", "Iran", "IRR", "Asia/Tehran"),
      c("IQ", "Iraq", "IQD", "Asia/Baghdad"),
      c("IL", "Israel", "ILS", "Asia/Jerusalem"),
      c("JP", "Japan", "JPY", "Asia/Tokyo"),
      c("JO", "Jordan", "JOD", "Asia/Amman"),
      c("KZ", "Kazakhstan", "KZT", "Asia/Almaty"),
      c("KW", "Kuwait", "KWD", "Asia/Kuwait"),
      c("KG", "Kyrgyzstan", "KGS", "Asia/Bishkek"),
      c("LA", "Laos", "LAK", "Asia/Vientiane"),
      c("LB", "Lebanon", "LBP", "Asia/Beirut"),
      c("MY", "Malaysia", "MYR", "Asia/Kuala_Lumpur"),
      c("MV", "Maldives", "MVR", "Indian/Maldives"),
      c("MN", "Mongolia", "MNT", "Asia/Ulaanbaatar"),
      c("MM", "Myanmar", "MMK", "Asia/Yangon"),
      c("NP", "Nepal", "NPR", "Asia/Kathmandu"),
      c("KP", "North Korea", "KPW", "Asia/Pyongyang"),
      c("OM", "Oman", "OMR", "Asia/Muscat"),
      c("PK", "Pakistan", "PKR", "Asia/Karachi"),
      c("PH", "Philippines", "PHP", "Asia/Manila"),
      c("QA", "Qatar", "QAR", "Asia/Qatar"),
      c("SA", "Saudi Arabia", "SAR", "Asia/Riyadh"),
      c("SG", "Singapore", "SGD", "Asia/Singapore"),
      c("KR", "South Korea", "KRW", "Asia/Seoul"),
      c("LK", "Sri Lanka", "LKR", "Asia/Colombo"),
      c("SY", "Syria", "SYP", "Asia/Damascus"),
      c("TW", "Taiwan", "TWD", "Asia/Taipei"),
      c("TJ", "Tajikistan", "TJS", "Asia/Dushanbe"),
      c("TH", "Thailand", "THB", "Asia/Bangkok"),
      c("TL", "Timor-Leste", "USD", "Asia/Dili"),
      c("TR", "Turkey", "TRY", "Europe/Istanbul"),
      c("TM", "Turkmenistan", "TMT", "Asia/Ashgabat"),
      c("AE", "United Arab Emirates", "AED", "Asia/Dubai"),
      c("UZ", "Uzbekistan", "UZS", "Asia/Tashkent"),
      c("VN", "Vietnam", "VND", "Asia/Ho_Chi_Minh"),
      c("YE", "Yemen", "YER", "Asia/Aden"),
    ],
  },
  {
    group: "Caribbean",
    countries: [
      c("AG", "Antigua and Barbuda", "XCD", "America/Antigua"),
      c("BS", "Bahamas", "BSD", "America/Nassau"),
      c("BB", "Barbados", "BBD", "America/Barbados"),
      c("BZ", "Belize", "BZD", "America/Belize"),
      c("CU", "Cuba", "CUP", "America/Havana"),
      c("DM", "Dominica", "XCD", "America/Dominica"),
      c("DO", "Dominican Republic", "DOP", "America/Santo_Domingo"),
      c("GD", "Grenada", "XCD", "America/Grenada"),
      c("GY", "Guyana", "GYD", "America/Guyana"),
      c("HT", "Haiti", "HTG", "America/Port-au-Prince"),
      c("JM", "Jamaica", "JMD", "America/Jamaica"),
      c("KN", "Saint Kitts and Nevis", "XCD", "America/St_Kitts"),
      c("LC", "Saint Lucia", "XCD", "America/St_Lucia"),
      c("VC", "Saint Vincent and the Grenadines", "XCD", "America/St_Vincent"),
      c("SR", "Suriname", "SRD", "America/Paramaribo"),
      c("TT", "Trinidad and Tobago", "TTD", "America/Port_of_Spain"),
    ],
  },
  {
    group: "Europe And Early Access Markets",
    countries: [
      c("AL", "Albania", "ALL", "Europe/Tirane"),
      c("BA", "Bosnia and Herzegovina", "BAM", "Europe/Sarajevo"),
      c("BG", "Bulgaria", "BGN", "Europe/Sofia"),
      c("HR", "Croatia", "EUR", "Europe/Zagreb"),
      c("CZ", "Czechia", "CZK", "Europe/Prague"),
      c("EE", "Estonia", "EUR", "Europe/Tallinn"),
      c("GR", "Greece", "EUR", "Europe/Athens"),
      c("HU", "Hungary", "HUF", "Europe/Budapest"),
      c("LV", "Latvia", "EUR", "Europe/Riga"),
      c("LT", "Lithuania", "EUR", "Europe/Vilnius"),
      c("MD", "Moldova", "MDL", "Europe/Chisinau"),
      c("ME", "Montenegro", "EUR", "Europe/Podgorica"),
      c("MK", "North Macedonia", "MKD", "Europe/Skopje"),
      c("PL", "Poland", "PLN", "Europe/Warsaw"),
      c("PT", "Portugal", "EUR", "Europe/Lisbon"),
      c("RO", "Romania", "RON", "Europe/Bucharest"),
      c("RS", "Serbia", "RSD", "Europe/Belgrade"),
      c("SK", "Slovakia", "EUR", "Europe/Bratislava"),
      c("SI", "Slovenia", "EUR", "Europe/Ljubljana"),
      c("UA", "Ukraine", "UAH", "Europe/Kyiv"),
      c("GB", "United Kingdom", "GBP", "Europe/London"),
    ],
  },
  {
    group: "Americas And Growth Markets",
    countries: [
      c("AR", "Argentina", "ARS", "America/Argentina/Buenos_Aires"),
      c("BO", "Bolivia", "BOB", "America/La_Paz"),
      c("BR", "Brazil", "BRL", "America/Sao_Paulo"),
      c("CA", "Canada", "CAD", "America/Toronto"),
      c("CL", "Chile", "CLP", "America/Santiago"),
      c("CO", "Colombia", "COP", "America/Bogota"),
      c("CR", "Costa Rica", "CRC", "America/Costa_Rica"),
      c("EC", "Ecuador", "USD", "America/Guayaquil"),
      c("SV", "El Salvador", "USD", "America/El_Salvador"),
      c("GT", "Guatemala", "GTQ", "America/Guatemala"),
      c("HN", "Honduras", "HNL", "America/Tegucigalpa"),
      c("MX", "Mexico", "MXN", "America/Mexico_City"),
      c("NI", "Nicaragua", "NIO", "America/Managua"),
      c("PA", "Panama", "PAB", "America/Panama"),
      c("PY", "Paraguay", "PYG", "America/Asuncion"),
      c("PE", "Peru", "PEN", "America/Lima"),
      c("UY", "Uruguay", "UYU", "America/Montevideo"),
      c("US", "United States", "USD", "America/New_York"),
    ],
  },
];

// Every country in display order; serves the look-up by code.
export const COUNTRIES: readonly Country[] = COUNTRY_GROUPS.flatMap((g) => g.countries);

export const DEFAULT_COUNTRY_CODE = "UG";

const byCode = new Map(COUNTRIES.map((x) => [x.value, x] as const));

// The country with that code, or undefined for a code not in the list.
export function findCountry(code: string): Country | undefined {
  return byCode.get(code);
}

// Uganda, or the first country should it ever leave the list.
export function defaultCountry(): Country {
  return findCountry(DEFAULT_COUNTRY_CODE) ?? (COUNTRIES[0] as Country);
}

export interface CountryFields {
  country_code: string;
  base_currency: string;
  timezone: string;
}

// A business form after the user picks `code`: the code is always taken; the
// currency and time zone follow only a country of the list.
export function chooseCountry<T extends CountryFields>(form: T, code: string): T {
  const country = findCountry(code);
  if (!country) return { ...form, country_code: code };
  return { ...form, country_code: code, base_currency: country.currency, timezone: country.timezone };
}
